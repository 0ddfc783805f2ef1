/*
 * Decodes an Ogg Vorbis stream into interleaved float samples and measures it: the peak level, the
 * RMS level over a span of frames, and the power in a band of frequencies taken from a windowed
 * FFT. DecodeMusic fills a DecodedMusic that the three measures only read. BandDb is the only user
 * of the FFT and of the 4096-frame block size. Every level comes back in decibels, floored so that
 * silence gives a large negative number instead of minus infinity.
 */
#include "tests/showdata/SoundMeasures.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>

namespace {

// A power of two, as Fft needs; at a rate of 44100 each bin is 44100 / 4096, about 10.8 Hz, wide.
constexpr size_t Block = 4096;

// The floor of 1e-30 turns zero power into -300 dB instead of log10(0).
double Db(double power) { return 10.0 * std::log10(std::max(power, 1e-30)); }

// In-place radix-2 FFT of a power-of-two length.
void Fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    // Puts the samples in bit-reversed index order: j steps as i with its bits reversed, by
    // carrying from the top bit down, and swapping only when i < j moves each pair once. For n =
    // 8, i = 1 pairs with j = 4 and i = 3 with j = 6.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Each stage doubles the length of the butterflies, with the twiddle turning by -2π / length,
    // so the result is the forward transform, unscaled.
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= turn) {
                const std::complex<double> even = x[i + k], odd = x[i + k + length / 2] * w;
                x[i + k] = even + odd;
                x[i + k + length / 2] = even - odd;
            }
        }
    }
}

}  // namespace

// Any failure to decode returns an empty DecodedMusic with zero channels, so Frames() is 0.
// Dividing by 32768 maps 16-bit samples onto -1 up to just under 1, and the buffer stb_vorbis
// allocated with malloc goes back through std::free.
DecodedMusic DecodeMusic(const std::string& ogg) {
    DecodedMusic music;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(ogg.data()),
                                                static_cast<int>(ogg.size()), &music.channels, &music.rate, &samples);
    if (frames <= 0) return {};
    music.samples.resize(static_cast<size_t>(frames) * music.channels);
    for (size_t i = 0; i < music.samples.size(); ++i) music.samples[i] = samples[i] / 32768.0f;
    std::free(samples);
    return music;
}

// Amplitude, so 20·log10: a peak of 0.5 gives about -6.02 dB; the 1e-15 floor keeps silence at
// -300 dB.
double PeakDb(const DecodedMusic& music) {
    float peak = 0;
    for (float v : music.samples) peak = std::max(peak, std::fabs(v));
    return 20.0 * std::log10(std::max(peak, 1e-15f));
}

// The end is clipped to the decoded frames and the mean is taken over every channel's samples; a
// full-scale sine gives a mean square of 0.5, about -3 dB.
double RmsDb(const DecodedMusic& music, int64_t from, int64_t to) {
    double sum = 0;
    const int64_t end = std::min(to, music.Frames());
    for (int64_t i = std::max<int64_t>(from, 0) * music.channels; i < end * music.channels; ++i)
        sum += double{music.samples[i]} * music.samples[i];
    const int64_t count = (end - from) * music.channels;
    return Db(count > 0 ? sum / static_cast<double>(count) : 0.0);
}

// Only whole blocks of 4096 frames inside the span are measured, without overlap; a span shorter
// than one block gives Db(0), -300 dB. Each channel is Hann-windowed and transformed, and the bins
// below Block / 2 whose frequency falls in the band are summed over channels, then averaged over
// blocks.
double BandDb(const DecodedMusic& music, int64_t from, int64_t to, double lowHz, double highHz) {
    std::vector<std::complex<double>> block(Block);
    double power = 0;
    int blocks = 0;
    for (int64_t start = std::max<int64_t>(from, 0); start + static_cast<int64_t>(Block) <= std::min(to, music.Frames());
         start += Block) {
        for (int channel = 0; channel < music.channels; ++channel) {
            for (size_t i = 0; i < Block; ++i) {
                const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / Block);
                block[i] = hann * music.samples[(start + i) * music.channels + channel];
            }
            Fft(block);
            for (size_t bin = 1; bin < Block / 2; ++bin) {
                // At 44100, bin 743 is about 7999.6 Hz and falls in the 4-8 kHz band, while bin
                // 744, about 8010.4 Hz, falls in the 8-16 kHz band.
                const double hz = static_cast<double>(bin) * music.rate / Block;
                if (hz >= lowHz && hz < highHz) power += std::norm(block[bin]);
            }
        }
        ++blocks;
    }
    return Db(blocks ? power / blocks : 0.0);
}
