// How far the music clock is from the sound the listener hears, measured end
// to end: clicks at known frames play through the player's own wave-out
// device and playback thread, a recorder of its own takes the sink's monitor
// through the sound server, and the clock is sampled every millisecond on the
// wall clock. For each click the offset is the clock at the moment the click
// was rendered minus the click's frame. Nothing here asks the clock's code how
// late the sound is: the moment of rendering comes from the recording stream,
// whose time the server gives for the sample being rendered now.
//
// Run it through bench/audio_clock_offset.sh, which starts a sound server of
// its own with a null sink and reports how long the stream ran dry.
//
//   bench_AudioClockOffset [SECONDS [MONITOR [MEDIAN_BOUND_MS CLICK_BOUND_MS [STEP_BOUND_MS]]]]
// (default 70 s, show.monitor). With bounds it fails (exit 1) when the median
// or any click is further off than they allow, the clock stepped ahead of
// the wall clock by more than STEP_BOUND_MS, or it ran backwards.
// On standard error, ZELVANE_PROBE_CLICKS=1 lists every click and
// ZELVANE_PROBE_AROUND=SECONDS the clock's readings for 400 ms from that
// time after the resume. ZELVANE_PROBE_PLAYER=COMMAND lets another program
// play and read the clock (see tests/wine/ClockOffsetPlayer.cpp).
#include "audio/AudioClock.h"
#include "audio/Music.h"
#include "audio/MusicBuffer.h"
#include "audio/Playback.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr double kRate = kPlaybackFramesPerSecond;
constexpr int32_t kFirstClick = 4410;     // 100 ms in: the start is measured too
constexpr int32_t kClickSpacing = 11025;  // four a second
constexpr int32_t kClickFrames = 16;
constexpr int16_t kClickLevel = 20000;
constexpr double kGoalMedianMs = 5.0;
constexpr double kGoalEveryClickMs = 1000.0 / 60.0;

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double FramesToMs(double frames) { return frames * 1000.0 / kRate; }

// The monitor of the sink, recorded as mono 16-bit at the player's rate, and
// pairs of (wall time, stream time of the sample rendered at that moment).
class Recorder {
public:
    struct Pair {
        int64_t wallUs;
        int64_t streamUs;
    };

    bool Start(const std::string& monitor) {
        loop = pa_threaded_mainloop_new();
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "zelvane clock probe");
        pa_context_set_state_callback(context, &Recorder::Signal, this);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return Fail("connect");
        pa_threaded_mainloop_lock(loop);
        pa_threaded_mainloop_start(loop);
        while (pa_context_get_state(context) != PA_CONTEXT_READY) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) return FailLocked("context");
            pa_threaded_mainloop_wait(loop);
        }
        pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(kRate), 1};
        stream = pa_stream_new(context, "clock probe monitor", &spec, nullptr);
        pa_stream_set_state_callback(stream, &Recorder::StreamSignal, this);
        pa_stream_set_read_callback(stream, &Recorder::Read, this);
        // Small fragments: the sink then renders only a few ms ahead, so what
        // reaches the monitor is close to what is heard, and the server's
        // timing for it is fresh.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(5000, &spec));
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_record(stream, monitor.c_str(), &attr, flags) < 0) return FailLocked("record");
        while (pa_stream_get_state(stream) != PA_STREAM_READY) {
            if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) return FailLocked("record stream");
            pa_threaded_mainloop_wait(loop);
        }
        pa_threaded_mainloop_unlock(loop);
        return true;
    }

    void Stop() {
        pa_threaded_mainloop_lock(loop);
        pa_stream_disconnect(stream);
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
    }

    // Safe once Stop returned.
    const std::vector<int16_t>& Samples() const { return samples; }
    const std::vector<Pair>& Pairs() const { return pairs; }

private:
    bool Fail(const char* what) {
        std::fprintf(stderr, "clock probe: recorder: %s failed: %s\n", what, pa_strerror(pa_context_errno(context)));
        return false;
    }
    bool FailLocked(const char* what) {
        pa_threaded_mainloop_unlock(loop);
        return Fail(what);
    }

    static void Signal(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Recorder*>(self)->loop, 0);
    }
    static void StreamSignal(pa_stream*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Recorder*>(self)->loop, 0);
    }

    static void Read(pa_stream* stream, size_t, void* raw) {
        auto* self = static_cast<Recorder*>(raw);
        const void* data = nullptr;
        size_t bytes = 0;
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
            const size_t count = bytes / 2;
            if (data) {
                const auto* in = static_cast<const int16_t*>(data);
                self->samples.insert(self->samples.end(), in, in + count);
            } else {
                self->samples.insert(self->samples.end(), count, 0);  // a hole in the stream
            }
            pa_stream_drop(stream);
        }
        pa_usec_t usec = 0;
        if (pa_stream_get_time(stream, &usec) == 0)
            self->pairs.push_back({NowUs(), static_cast<int64_t>(usec)});
    }

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::vector<int16_t> samples;
    std::vector<Pair> pairs;
};

struct ClockSample {
    int64_t wallUs;
    uint32_t frames;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

// Wall time at which recorded frame `frame` was rendered: the median, over
// the recorder's timing pairs within 3 s, of where each pair puts it.
double RenderedAtUs(const std::vector<Recorder::Pair>& pairs, double frame) {
    const double frameUs = frame * 1e6 / kRate;
    std::vector<double> estimates;
    for (const Recorder::Pair& pair : pairs)
        if (std::fabs(static_cast<double>(pair.streamUs) - frameUs) < 3e6)
            estimates.push_back(static_cast<double>(pair.wallUs) - static_cast<double>(pair.streamUs) + frameUs);
    return Percentile(estimates, 0.5);
}

// The clock at a wall time, between the two samples around it.
double ClockAt(const std::vector<ClockSample>& clock, double wallUs) {
    auto after = std::lower_bound(clock.begin(), clock.end(), wallUs,
                                  [](const ClockSample& s, double t) { return static_cast<double>(s.wallUs) < t; });
    if (after == clock.begin() || after == clock.end()) return NAN;
    auto before = after - 1;
    const double span = static_cast<double>(after->wallUs - before->wallUs);
    const double part = span > 0 ? (wallUs - static_cast<double>(before->wallUs)) / span : 0;
    return before->frames + (static_cast<double>(after->frames) - before->frames) * part;
}

// Click onsets in the recording: the first loud sample after a quiet stretch.
std::vector<size_t> FindClicks(const std::vector<int16_t>& samples) {
    std::vector<size_t> onsets;
    size_t quietSince = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < kClickLevel / 2) continue;
        if (i - quietSince > kClickSpacing / 2 || onsets.empty()) onsets.push_back(i);
        quietSince = i;
    }
    return onsets;
}

// Runs `command`, which prints "resume MICROSECONDS" and "clock
// MICROSECONDS FRAMES" lines stamped with the time of day, and puts them on
// the steady clock.
bool PlayElsewhere(const std::string& command, std::vector<ClockSample>& clock, int64_t& resumedUs) {
    FILE* output = popen(command.c_str(), "r");
    if (!output) return false;
    std::vector<std::pair<long long, unsigned long>> readings;
    long long resumed = 0;
    char line[128];
    while (std::fgets(line, sizeof line, output)) {
        long long at = 0;
        unsigned long frames = 0;
        if (std::sscanf(line, "clock %lld %lu", &at, &frames) == 2) readings.push_back({at, frames});
        else std::sscanf(line, "resume %lld", &resumed);
    }
    if (pclose(output) != 0 || readings.empty() || resumed == 0) {
        std::fprintf(stderr, "clock probe: %s gave no clock\n", command.c_str());
        return false;
    }
    const int64_t dayToSteady = NowUs() - std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
    for (const auto& [at, frames] : readings) clock.push_back({at + dayToSteady, static_cast<uint32_t>(frames)});
    resumedUs = resumed + dayToSteady;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 70.0;
    const std::string monitor = argc > 2 ? argv[2] : "show.monitor";
    const double medianBoundMs = argc > 4 ? std::atof(argv[3]) : INFINITY;
    const double clickBoundMs = argc > 4 ? std::atof(argv[4]) : INFINITY;
    const double stepBoundMs = argc > 5 ? std::atof(argv[5]) : INFINITY;
    if (!(seconds >= 1.0)) {
        std::fprintf(stderr, "clock probe: the length must be at least 1 s, not %s\n", argv[1]);
        return 2;
    }

    const int32_t totalFrames = static_cast<int32_t>(seconds * kRate);
    std::vector<int16_t> track(static_cast<size_t>(totalFrames) * 2, 0);
    std::vector<int32_t> clicks;
    for (int32_t at = kFirstClick; at + kClickFrames < totalFrames; at += kClickSpacing) {
        clicks.push_back(at);
        std::fill(track.begin() + at * 2, track.begin() + (at + kClickFrames) * 2, kClickLevel);
    }

    Recorder recorder;
    if (!recorder.Start(monitor)) return 1;
    // The recording settles before the player's stream appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    MusicBuffer music;
    music.samples = track.data();
    music.channelCount = 2;
    music.totalFrames = totalFrames;
    std::vector<ClockSample> clock;
    clock.reserve(static_cast<size_t>(seconds * 1200) + 10000);

    std::vector<double> readMs;
    int64_t startUs = 0;
    int64_t resumeCalledUs = 0;
    int64_t resumedUs = 0;
    // Another program may play and read the clock instead: the Windows build
    // under Wine (tests/wine/ClockOffsetPlayer.cpp), given by its command line.
    if (const char* player = std::getenv("ZELVANE_PROBE_PLAYER")) {
        if (!PlayElsewhere(std::string(player) + " " + argv[1], clock, resumedUs)) return 1;
        startUs = resumeCalledUs = resumedUs;
    } else {
        // As the player does it: the thread starts, 300 ms later the sound.
        if (!StartPlayback(music)) return 1;
        startUs = NowUs();
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
        resumeCalledUs = NowUs();
        MusicResume();
        resumedUs = NowUs();
        // Past the end of the music by 2 s, to see the hand-over to the
        // steady clock. A read is placed half-way through the call; reads
        // that took longer than 2 ms (the device's lock held by a thread the
        // system did not run) are counted, not used.
        for (;;) {
            const int64_t before = NowUs();
            const uint32_t frames = ReadAudioClock();
            const int64_t after = NowUs();
            readMs.push_back(static_cast<double>(after - before) / 1e3);
            if (after - before <= 2000) clock.push_back({(before + after) / 2, frames});
            if (frames > static_cast<uint32_t>(totalFrames) + 2 * kPlaybackFramesPerSecond) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        MusicStop();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    recorder.Stop();

    const std::vector<size_t> onsets = FindClicks(recorder.Samples());
    std::printf("clicks played %zu, heard %zu; recorder timing pairs %zu\n", clicks.size(), onsets.size(),
                recorder.Pairs().size());
    if (onsets.size() != clicks.size()) {
        std::fprintf(stderr, "clock probe: heard %zu clicks, played %zu\n", onsets.size(), clicks.size());
        return 1;
    }

    // Between clicks the sound runs at the rate it was written at, unless the
    // stream ran dry: what the clicks came late is how long it stood.
    double stalledMs = 0;
    int stalls = 0;
    double previousHeardUs = NAN;
    std::vector<double> offsetsMs;
    std::vector<double> firstSecondMs;
    double firstHeardUs = NAN;
    for (size_t i = 0; i < clicks.size(); ++i) {
        const double heardUs = RenderedAtUs(recorder.Pairs(), static_cast<double>(onsets[i]));
        const double at = ClockAt(clock, heardUs);
        if (i == 0) firstHeardUs = heardUs;
        if (i > 0) {
            const double lateMs = (heardUs - previousHeardUs) / 1e3 - FramesToMs(kClickSpacing);
            if (lateMs > 2.0) {
                stalledMs += lateMs;
                ++stalls;
            }
        }
        previousHeardUs = heardUs;
        const double offset = FramesToMs(at - clicks[i]);
        offsetsMs.push_back(offset);
        if (std::getenv("ZELVANE_PROBE_CLICKS"))
            std::fprintf(stderr, "click %zu at %.3f s heard %.1f ms after the resume: %+.1f ms\n", i, clicks[i] / kRate,
                         (heardUs - static_cast<double>(resumedUs)) / 1e3, offset);
        if (clicks[i] < static_cast<int32_t>(kRate)) firstSecondMs.push_back(offset);
    }

    // The clock's samples from ZELVANE_PROBE_AROUND seconds after the resume
    // on, for 400 ms (0: the start).
    if (const char* around = std::getenv("ZELVANE_PROBE_AROUND"))
        for (const ClockSample& s : clock)
            if (std::fabs(static_cast<double>(s.wallUs - resumedUs) - std::atof(around) * 1e6 - 200000) < 200000)
                std::fprintf(stderr, "clock at %.1f ms after the resume: %.1f ms\n",
                             static_cast<double>(s.wallUs - resumedUs) / 1e3, FramesToMs(s.frames));

    // Steps between clock samples: backwards, or moving faster than real time.
    double backwardsMs = 0;
    double jumpMs = 0;
    double jumpAtS = 0;
    for (size_t i = 1; i < clock.size(); ++i) {
        const double step = static_cast<double>(clock[i].frames) - clock[i - 1].frames;
        const double wall = static_cast<double>(clock[i].wallUs - clock[i - 1].wallUs) * kRate / 1e6;
        backwardsMs = std::max(backwardsMs, FramesToMs(-step));
        if (FramesToMs(step - wall) > jumpMs) {
            jumpMs = FramesToMs(step - wall);
            jumpAtS = static_cast<double>(clock[i].wallUs - resumedUs) / 1e6;
        }
    }
    int64_t clockMovedUs = -1;
    for (const ClockSample& s : clock)
        if (s.frames > 0) {
            clockMovedUs = s.wallUs;
            break;
        }

    double worst = 0;
    for (double v : offsetsMs) worst = std::fabs(v) > std::fabs(worst) ? v : worst;
    double worstFirst = 0;
    for (double v : firstSecondMs) worstFirst = std::fabs(v) > std::fabs(worstFirst) ? v : worstFirst;
    const double median = Percentile(offsetsMs, 0.5);

    std::printf("clock minus heard, over %zu clicks in %.0f s (positive: the picture is ahead of the sound)\n",
                offsetsMs.size(), seconds);
    std::printf("  median %+.1f ms   p5 %+.1f ms   p95 %+.1f ms   worst %+.1f ms\n", median,
                Percentile(offsetsMs, 0.05), Percentile(offsetsMs, 0.95), worst);
    std::printf("  first second (%zu clicks): worst %+.1f ms; clicks 1-4:", firstSecondMs.size(), worstFirst);
    for (size_t i = 0; i < std::min<size_t>(4, offsetsMs.size()); ++i) std::printf(" %+.1f", offsetsMs[i]);
    std::printf(" ms\n");
    std::printf("  start: resume called %.0f ms after the thread started, returned %.1f ms later;\n",
                static_cast<double>(resumeCalledUs - startUs) / 1e3,
                static_cast<double>(resumedUs - resumeCalledUs) / 1e3);
    std::printf("         sound heard (frame 0) %.1f ms after the resume returned, clock moved %.1f ms after it\n",
                (firstHeardUs - FramesToMs(clicks[0]) * 1e3 - static_cast<double>(resumedUs)) / 1e3,
                static_cast<double>(clockMovedUs - resumedUs) / 1e3);
    std::printf("  sound: stood still %d times between clicks, %.0f ms in all\n", stalls, stalledMs);
    if (!readMs.empty())
        std::printf("  reading the clock: median %.3f ms, 99th percentile %.3f ms, longest %.1f ms\n",
                Percentile(readMs, 0.5), Percentile(readMs, 0.99), Percentile(readMs, 1.0));
    std::printf("  clock: largest step back %.2f ms; largest step ahead of the wall clock %.2f ms (at %.1f s)\n",
                backwardsMs, jumpMs, jumpAtS);
    const bool met = std::fabs(median) <= kGoalMedianMs && std::fabs(worst) <= kGoalEveryClickMs && backwardsMs == 0;
    std::printf("goal (median within +-%.0f ms, every click within %.1f ms, never backwards): %s\n", kGoalMedianMs,
                kGoalEveryClickMs, met ? "met" : "NOT met");
    if (std::fabs(median) > medianBoundMs || std::fabs(worst) > clickBoundMs || jumpMs > stepBoundMs ||
        backwardsMs > 0) {
        std::fprintf(stderr,
                     "clock probe: beyond the bounds (median %.0f ms, every click %.0f ms, a step ahead %.0f ms, "
                     "never backwards)\n",
                     medianBoundMs, clickBoundMs, stepBoundMs);
        return 1;
    }
    return 0;
}
