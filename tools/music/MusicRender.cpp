#include "tools/music/MusicRender.h"

#include "tools/music/Limiter.h"
#include "tools/music/Synth.h"
#include "tools/music/VorbisEncoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int Channels = 2;
constexpr float Quality = 0.5f;
constexpr int EchoEighths = 3;  // a dotted quarter
// How far the limiter brings the loudest peaks down (-4 dB): only where kick,
// snare and bass meet, so the rest sounds that much louder.
constexpr float LimiterDepth = 0.63f;

std::vector<float> Interleave(const StereoBuffer& buffer) {
    std::vector<float> out(buffer.left.size() * Channels);
    for (size_t i = 0; i < buffer.left.size(); ++i) {
        out[i * 2] = buffer.left[i];
        out[i * 2 + 1] = buffer.right[i];
    }
    return out;
}

// The peak of the encoded file as the player's decoder reads it; negative
// when it does not decode as 44100 Hz stereo.
float DecodedPeak(const std::vector<uint8_t>& ogg) {
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(ogg.data(), static_cast<int>(ogg.size()), &channels, &rate, &samples);
    if (frames <= 0 || channels != Channels || rate != SampleRate) {
        std::free(samples);
        return -1.0f;
    }
    int peak = 0;
    for (size_t i = 0; i < static_cast<size_t>(frames) * Channels; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    std::free(samples);
    return peak / 32768.0f;
}

// The last half second fades out, so the file never ends on a click.
void FadeTail(StereoBuffer& buffer) {
    const size_t fade = std::min<size_t>(buffer.left.size(), SampleRate / 2);
    for (size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / fade;
        buffer.left[buffer.left.size() - 1 - i] *= gain;
        buffer.right[buffer.right.size() - 1 - i] *= gain;
    }
}

}  // namespace

bool RenderMusic(const Score& score, RenderedMusic& music, std::string& error) {
    const int64_t framesPerBeat = FramesPerBeat(score);
    const auto frames = static_cast<int64_t>(std::ceil(score.lengthBeats * framesPerBeat));
    StereoBuffer mix = Render(Arrange(score), frames, framesPerBeat * EchoEighths / 2);
    FadeTail(mix);
    if (!(Peak(mix) > 0.0f)) return error = "the score renders to silence", false;
    Limit(mix, Peak(mix) * LimiterDepth);
    const float peak = Peak(mix);

    // Aim a little under the ceiling; the codec's ringing can add some.
    float target = PeakCeiling * 0.94f;
    Scale(mix, target / peak);
    for (int attempt = 0; attempt < 4; ++attempt) {
        music.ogg = EncodeVorbis(Interleave(mix), Channels, SampleRate, Quality);
        if (music.ogg.empty()) return error = "the Vorbis encoder refused the stream", false;
        music.decodedPeak = DecodedPeak(music.ogg);
        if (music.decodedPeak < 0.0f) return error = "the encoded stream does not decode as 44100 Hz stereo", false;
        if (music.decodedPeak <= PeakCeiling) {
            music.seconds = static_cast<double>(frames) / SampleRate;
            return true;
        }
        const float shrink = PeakCeiling / music.decodedPeak * 0.98f;
        Scale(mix, shrink);
        target *= shrink;
    }
    return error = "cannot keep the encoded peaks under -1 dBFS", false;
}
