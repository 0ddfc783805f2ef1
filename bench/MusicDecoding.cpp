// Decoding the show's own music whole, the way the player does at start
// (stb_vorbis), next to libvorbisfile for comparison. The track is
// data/music.ogg as the build makes it (the show_data target).
#include "audio/MusicBuffer.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The track is read once, on the first call, and kept for the whole process, so the file read
// never falls inside a timed loop and both decoders work on the same bytes.
const std::vector<uint8_t>& Track() {
    static const std::vector<uint8_t> track = [] {
        std::vector<uint8_t> bytes;
        platform::ReadWholeFile(ZELVANE_SHOW_MUSIC, bytes);
        return bytes;
    }();
    return track;
}

// An empty track skips the benchmark with an error naming the build target that produces the file,
// instead of timing a decode of nothing.
bool HaveTrack(benchmark::State& state) {
    if (!Track().empty()) return true;
    state.SkipWithError("no " ZELVANE_SHOW_MUSIC ": build the show_data target");
    return false;
}

// kIsIterationInvariantRate multiplies the value by the iteration count and divides by the total
// time, so the counter reads as frames decoded per second of decoding.
void ReportFrames(benchmark::State& state, int64_t framesPerIteration) {
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(framesPerIteration), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["track_bytes"] = static_cast<double>(Track().size());
}

void DecodeWithStbVorbis(benchmark::State& state) {
    if (!HaveTrack(state)) return;
    const std::vector<uint8_t>& track = Track();
    int64_t frames = 0;
    for (auto _ : state) {
        MusicBuffer music;
        // Only the last iteration's frame count survives the loop, and the check after the loop
        // reads it; samples are released with std::free on every pass.
        frames = DecodeMusic(track.data(), track.size(), music);
        benchmark::DoNotOptimize(music.samples);
        std::free(music.samples);
    }
    if (frames <= 0) state.SkipWithError("the track did not decode");
    ReportFrames(state, frames);
}
BENCHMARK(DecodeWithStbVorbis)->Unit(benchmark::kMillisecond);

// Lets libvorbisfile read the in-memory track through its callbacks; the read clamp and the seek
// range check keep position between 0 and the track size.
struct MemoryCursor {
    const std::vector<uint8_t>* data;
    size_t position;
};

// Behaves like fread: it copies at most size * count bytes, cut to what remains, and returns whole
// items. For example, size 1, count 4096 and 1000 bytes left copies 1000 and returns 1000; size 0
// returns 0 rather than dividing by zero.
size_t ReadMemory(void* destination, size_t size, size_t count, void* source) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    size_t bytes = std::min(size * count, cursor->data->size() - cursor->position);
    std::memcpy(destination, cursor->data->data() + cursor->position, bytes);
    cursor->position += bytes;
    return size ? bytes / size : 0;
}

// A target before 0 or past the end returns -1 and leaves the position as it was.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(cursor->position)
                                                                : static_cast<int64_t>(cursor->data->size());
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(cursor->data->size())) return -1;
    cursor->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryCursor*>(source)->position); }

void DecodeWithVorbisfile(benchmark::State& state) {
    if (!HaveTrack(state)) return;
    const std::vector<uint8_t>& track = Track();
    std::vector<char> output;
    int64_t frames = 0;
    for (auto _ : state) {
        MemoryCursor cursor{&track, 0};
        OggVorbis_File file;
        // The close callback is null because the cursor lives on the stack and the track outlives
        // it.
        if (ov_open_callbacks(&cursor, &file, nullptr, 0, {ReadMemory, SeekMemory, nullptr, TellMemory}) != 0) {
            state.SkipWithError("libvorbisfile could not open the track");
            return;
        }
        // The whole track in one block, as the player keeps it.
        const size_t frameBytes = static_cast<size_t>(ov_info(&file, -1)->channels) * 2;
        // ov_pcm_total is negative on error, so it is clamped to 0. For example, 2 channels make 4
        // bytes a frame, and 44100 frames make 176400 bytes.
        output.resize(static_cast<size_t>(std::max<ogg_int64_t>(ov_pcm_total(&file, -1), 0)) * frameBytes);
        size_t filled = 0;
        int section = 0;
        long got;
        // ov_read is asked for little-endian (0), 16-bit (2), signed (1) samples; the loop stops
        // when the buffer is full, at end of stream (0) or on an error (negative).
        while (filled < output.size() &&
               (got = ov_read(&file, output.data() + filled, static_cast<int>(output.size() - filled), 0, 2, 1,
                              &section)) > 0)
            filled += static_cast<size_t>(got);
        ov_clear(&file);
        // Integer division counts only whole frames that were filled.
        frames = static_cast<int64_t>(filled / frameBytes);
        benchmark::DoNotOptimize(output.data());
    }
    ReportFrames(state, frames);
}
BENCHMARK(DecodeWithVorbisfile)->Unit(benchmark::kMillisecond);

}  // namespace
