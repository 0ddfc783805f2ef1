// The wave-out device as a playback stream of the PulseAudio server (which
// PipeWire serves too). The server knows what it has played and how much
// the sink still holds, so the position is the frame the listener hears now:
// from the server's latest report, the frames it read from the stream less
// what the sink still holds, carried on at the stream's rate since the
// report. Blocks are copied to the server whenever it asks for more; the
// server's own thread asks, so no thread of ours has to wake in time.
//
// A server that goes away or stops answering takes the sound with it, never
// the show: from then on every block comes back at once and the position
// stands where it was, so the playback thread sees the music run out and the
// steady clock carries on from there.
#include "platform/linux/HeardPosition.h"
#include "platform/linux/LinuxWaveOuts.h"
#include "platform/Platform.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

// What the server holds for us: the sink's buffer and the stream's together.
// The clock subtracts it, so its size costs no sync; it only has to outlast
// the longest time a busy machine keeps the server's request for more
// waiting (measured in docs/audio.md).
constexpr pa_usec_t kBufferMicroseconds = 200000;
// How much the server asks for at a time.
constexpr pa_usec_t kRequestMicroseconds = 20000;
// Reports come every few tens of ms while the stream plays; a report that
// looks older than this was stamped before the time of day jumped, and the
// position is not carried on from it.
constexpr double kLongestCarry = 2e6;
// A server answers a request in milliseconds; one that has not answered for
// this long (stopped, or hung) has lost the sound. A busy machine stalls the
// sound for far less than this, and the picture waits for it meanwhile.
constexpr pa_usec_t kAnswerMicroseconds = 2000000;
// How often the device checks that the server still answers; a wait for the
// server looks at the time as often.
constexpr pa_usec_t kWatchMicroseconds = 250000;

struct Block {
    const int16_t* data = nullptr;
    uint32_t byteLength = 0;
};

class PulseWaveOut final : public ServerWaveOut {
public:
    ~PulseWaveOut() override {
        if (!loop) return;
        DisconnectLocked(Locked(*this));
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    bool Open(const WaveFormat& format, int headerCount) override {
        if (format.channels <= 0 || format.channels > static_cast<int32_t>(PA_CHANNELS_MAX) || headerCount <= 0) return false;
        loop = pa_threaded_mainloop_new();
        if (!loop) return Fail("no main loop");
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Zelvane");
        if (!context) return Fail("no context");
        pa_context_set_state_callback(context, &PulseWaveOut::OnContextState, this);
        lastWatch = pa_rtclock_now();
        watch = pa_context_rttime_new(context, lastWatch + kWatchMicroseconds, &PulseWaveOut::OnWatch, this);
        // No server of our own: where none runs, SDL takes over.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return FailFromContext();
        Locked lock(*this);
        if (pa_threaded_mainloop_start(loop) < 0) return Fail("main loop did not start");
        const bool contextSettled = WaitLocked([this] {
            const pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!contextSettled) return FailSilentServer();
        if (pa_context_get_state(context) != PA_CONTEXT_READY) return FailFromContext();

        spec = {PA_SAMPLE_S16NE, format.framesPerSecond, static_cast<uint8_t>(format.channels)};
        stream = pa_stream_new(context, "Zelvane", &spec, nullptr);
        if (!stream) return FailFromContext();
        pa_stream_set_state_callback(stream, &PulseWaveOut::OnStreamState, this);
        pa_stream_set_write_callback(stream, &PulseWaveOut::OnWritable, this);
        // Running dry and starting again change what is heard at once: a
        // report then keeps the position from standing too long or running on.
        pa_stream_set_underflow_callback(stream, &PulseWaveOut::OnPlayingChanged, this);
        pa_stream_set_started_callback(stream, &PulseWaveOut::OnPlayingChanged, this);
        pa_stream_set_latency_update_callback(stream, &PulseWaveOut::OnTimingUpdated, this);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kBufferMicroseconds, &spec));
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(pa_usec_to_bytes(kRequestMicroseconds, &spec));
        attr.fragsize = static_cast<uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
        frameBytes = static_cast<uint32_t>(format.channels) * 2;
        headers.assign(static_cast<size_t>(headerCount), Block{});
        if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) return FailFromContext();
        const bool streamSettled = WaitLocked([this] {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        });
        if (!streamSettled) return FailSilentServer();
        if (pa_stream_get_state(stream) != PA_STREAM_READY) return FailFromContext();
        open = true;
        Post(WaveNotice::Opened);
        return true;
    }

    bool ServerAnswered() const override { return !serverSilent; }

    std::string FailureReason() const override { return failure; }

    void Prepare(int header, const int16_t* data, uint32_t byteLength) override {
        Locked lock(*this);
        if (!ValidHeader(header)) return;
        headers[static_cast<size_t>(header)] = Block{data, byteLength - byteLength % frameBytes};
    }

    void Write(int header) override {
        Locked lock(*this);
        if (!open || !ValidHeader(header)) return;
        // Nothing plays any more: the block is done at once, so the playback
        // thread runs through the rest of the music and the show goes on.
        if (lost) {
            Post(WaveNotice::BlockDone);
            return;
        }
        queue.push_back(header);
        FeedLocked();
    }

    void Pause() override {
        Locked lock(*this);
        if (!open || paused) return;
        paused = true;
        heldFrames = answeredFrames;
        if (!Usable()) return;
        // Corked, the stream gets back what the sink had taken ahead, so the
        // server's read index is then what was heard.
        if (WaitFor(pa_stream_cork(stream, 1, &PulseWaveOut::WakeOnDone, this)) &&
            WaitFor(pa_stream_update_timing_info(stream, &PulseWaveOut::WakeOnDone, this)))
            heldFrames = HeardNowLocked();
    }

    void Restart() override {
        Locked lock(*this);
        if (!open || !paused) return;
        paused = false;
        if (!Usable()) return;
        Forget(pa_stream_cork(stream, 0, nullptr, nullptr));
        // Until the server reports on the stream as playing, the position
        // holds still.
        awaitingReport = true;
        RequestReportLocked();
    }

    void Reset() override {
        Locked lock(*this);
        if (!open) return;
        for (size_t i = 0; i < queue.size(); ++i) Post(WaveNotice::BlockDone);
        queue.clear();
        frontOffset = 0;
        // What the server still held is dropped; the position counts again
        // from the frame where the next write will land.
        if (Usable() && WaitFor(pa_stream_flush(stream, &PulseWaveOut::WakeOnDone, this)))
            WaitFor(pa_stream_update_timing_info(stream, &PulseWaveOut::WakeOnDone, this));
        const pa_timing_info* timing = Usable() ? pa_stream_get_timing_info(stream) : nullptr;
        writtenFrames = timing && timing->write_index > 0 ? static_cast<uint64_t>(timing->write_index) / frameBytes
                                                          : writtenFrames;
        resetFrames = writtenFrames;
        answeredFrames = writtenFrames;
        heldFrames = writtenFrames;
    }

    void Close() override {
        {
            Locked lock(*this);
            if (!open || !queue.empty()) return;
            open = false;
            DisconnectLocked(lock);
        }
        Post(WaveNotice::Closed);
    }

    uint32_t Position() override {
        Locked lock(*this);
        if (!open) return 0;
        // Once the sound is lost the position stands at the last answer.
        uint64_t heard = answeredFrames;
        if (!lost) heard = paused || awaitingReport ? heldFrames : HeardNowLocked();
        answeredFrames = std::max(answeredFrames, std::min(heard, writtenFrames));
        return static_cast<uint32_t>(answeredFrames - resetFrames);
    }

    bool WaitForNotice(uint32_t timeoutMilliseconds) override {
        std::unique_lock<std::mutex> lock(noticeMutex);
        return noticed.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                [this] { return !notices.empty(); });
    }

    WaveNotice TakeNotice() override {
        std::lock_guard<std::mutex> lock(noticeMutex);
        if (notices.empty()) return WaveNotice::None;
        WaveNotice notice = notices.front();
        notices.pop_front();
        return notice;
    }

private:
    // The main loop's lock guards everything but the notices: the server's
    // callbacks run under it.
    struct Locked {
        explicit Locked(PulseWaveOut& self) : loop(self.loop) { pa_threaded_mainloop_lock(loop); }
        ~Locked() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    // The frame heard now by the latest report (HeardFrames says how). The
    // report's stamp is the moment the server made it (or, where its clock
    // cannot be compared with ours, half-way through the round trip), so
    // the time the request took to arrive is not added as well: on a busy
    // machine that alone is tens of ms. Stamped with the time of day, not a
    // steady clock: a report that looks too old is not carried on.
    uint64_t HeardNowLocked() const {
        const pa_timing_info* timing = Usable() ? pa_stream_get_timing_info(stream) : nullptr;
        if (!timing || timing->read_index_corrupt || timing->read_index < 0) return answeredFrames;
        const double framesPerMicrosecond = spec.rate / 1e6;
        const double age = static_cast<double>(pa_timeval_age(&timing->timestamp));
        StreamReport report{};
        report.readFrames = static_cast<uint64_t>(timing->read_index) / frameBytes;
        report.sinkFrames = static_cast<double>(timing->sink_usec) * framesPerMicrosecond;
        report.ageFrames = age < kLongestCarry ? age * framesPerMicrosecond : 0;
        report.playing = timing->playing != 0;
        report.copiedFrames = reportedFrames;
        return HeardFrames(report, paused);
    }

    // Fresh reports keep the carried-on part short. One at a time; a wish
    // for a newer one while one is on its way is kept for when it comes.
    void RequestReportLocked() {
        if (!Usable()) return;
        if (reportPending) {
            reportWanted = true;
            return;
        }
        reportPending = true;
        reportWanted = false;
        reportRequested = pa_rtclock_now();
        Forget(pa_stream_update_timing_info(stream, &PulseWaveOut::OnReport, this));
    }

    // Copies queued blocks into the server while it has room.
    void FeedLocked() {
        if (!Usable()) return;
        size_t room = pa_stream_writable_size(stream);
        if (room == static_cast<size_t>(-1)) return;
        room -= room % frameBytes;
        while (!queue.empty()) {
            const Block& block = headers[static_cast<size_t>(queue.front())];
            const size_t take = std::min<size_t>(room, block.byteLength - frontOffset);
            if (take == 0 && frontOffset < block.byteLength) return;
            if (take > 0 && pa_stream_write(stream, reinterpret_cast<const uint8_t*>(block.data) + frontOffset, take,
                                            nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                LoseLocked(pa_strerror(pa_context_errno(context)));
                return;
            }
            room -= take;
            frontOffset += static_cast<uint32_t>(take);
            writtenFrames += take / frameBytes;
            if (frontOffset == block.byteLength) {
                queue.pop_front();
                frontOffset = 0;
                Post(WaveNotice::BlockDone);
            }
        }
    }

    // The server dropped the stream, went away or stopped answering: it
    // plays nothing more, and the show goes on without it. Every block
    // comes back as done, the ones queued now and the ones written later,
    // so the playback thread sees the music run out; the position stands at
    // its last answer, from which the steady clock carries on.
    void LoseLocked(const std::string& why) {
        if (lost) return;
        lost = true;
        for (size_t i = 0; i < queue.size(); ++i) Post(WaveNotice::BlockDone);
        queue.clear();
        frontOffset = 0;
        if (open) ReportProblem("the sound was lost (" + why + "); the show plays on silently");
    }

    // Runs every kWatchMicroseconds on the main loop's thread, which does
    // not wait for the server. A report asked for and not come within
    // kAnswerMicroseconds is a server that no longer answers. Where this
    // thread itself did not run for a while (a starved machine), the server
    // gets a fresh wait: its answer may be waiting unread behind this timer.
    void WatchLocked() {
        const pa_usec_t now = pa_rtclock_now();
        if (now - lastWatch > kAnswerMicroseconds / 2) reportRequested = now;
        lastWatch = now;
        if (open && reportPending && now - reportRequested > kAnswerMicroseconds)
            LoseLocked(SilentServer());
        else if (open && !reportPending)
            RequestReportLocked();
        pa_context_rttime_restart(context, watch, now + kWatchMicroseconds);
        // Whoever waits for the server looks at the time again.
        pa_threaded_mainloop_signal(loop, 0);
    }

    bool Usable() const { return !lost && stream && pa_stream_get_state(stream) == PA_STREAM_READY; }

    void DisconnectLocked(const Locked&) {
        if (stream) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_set_underflow_callback(stream, nullptr, nullptr);
            pa_stream_set_started_callback(stream, nullptr, nullptr);
            pa_stream_set_latency_update_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            stream = nullptr;
        }
        if (watch) {
            pa_threaded_mainloop_get_api(loop)->time_free(watch);
            watch = nullptr;
        }
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
    }

    // Waits on the main loop until `done`, at most kAnswerMicroseconds
    // (the watch wakes the wait to look at the time); false on time-out.
    template <typename Done>
    bool WaitLocked(Done done) {
        const pa_usec_t deadline = pa_rtclock_now() + kAnswerMicroseconds;
        while (!done()) {
            if (pa_rtclock_now() >= deadline) return false;
            pa_threaded_mainloop_wait(loop);
        }
        return true;
    }

    // False when the server did not answer in time, which loses the sound.
    bool WaitFor(pa_operation* operation) {
        if (!operation) return Usable();
        const bool answered = WaitLocked([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        if (!answered) pa_operation_cancel(operation);
        pa_operation_unref(operation);
        if (!answered) LoseLocked(SilentServer());
        return answered && Usable();
    }
    static void Forget(pa_operation* operation) {
        if (operation) pa_operation_unref(operation);
    }

    static void OnContextState(pa_context* context, void* raw) {
        auto* self = static_cast<PulseWaveOut*>(raw);
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            self->LoseLocked(pa_strerror(pa_context_errno(context)));
        pa_threaded_mainloop_signal(self->loop, 0);
    }
    static void OnWatch(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        static_cast<PulseWaveOut*>(self)->WatchLocked();
    }
    static void WakeOnDone(pa_stream*, int, void* self) {
        pa_threaded_mainloop_signal(static_cast<PulseWaveOut*>(self)->loop, 0);
    }
    static void OnStreamState(pa_stream* stream, void* raw) {
        auto* self = static_cast<PulseWaveOut*>(raw);
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) self->LoseLocked(pa_strerror(pa_context_errno(self->context)));
        pa_threaded_mainloop_signal(self->loop, 0);
    }
    static void OnReport(pa_stream*, int, void* raw) {
        auto* self = static_cast<PulseWaveOut*>(raw);
        self->reportPending = false;
        self->awaitingReport = false;
        if (self->reportWanted) self->RequestReportLocked();
    }
    static void OnTimingUpdated(pa_stream*, void* raw) {
        auto* self = static_cast<PulseWaveOut*>(raw);
        self->reportedFrames = self->writtenFrames;
    }
    static void OnPlayingChanged(pa_stream*, void* self) {
        auto* device = static_cast<PulseWaveOut*>(self);
        device->reportWanted = true;
        device->RequestReportLocked();
    }
    static void OnWritable(pa_stream*, size_t, void* raw) {
        auto* self = static_cast<PulseWaveOut*>(raw);
        self->FeedLocked();
        self->RequestReportLocked();
    }

    bool Fail(const char* why) {
        failure = why;
        return false;
    }
    bool FailFromContext() {
        failure = context ? pa_strerror(pa_context_errno(context)) : "no context";
        return false;
    }
    bool FailSilentServer() {
        serverSilent = true;
        failure = SilentServer();
        return false;
    }
    static std::string SilentServer() {
        return "the sound server did not answer for " + std::to_string(kAnswerMicroseconds / 1000000) + " s";
    }

    void Post(WaveNotice notice) {
        std::lock_guard<std::mutex> lock(noticeMutex);
        notices.push_back(notice);
        noticed.notify_one();
    }

    bool ValidHeader(int header) const { return header >= 0 && static_cast<size_t>(header) < headers.size(); }

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* watch = nullptr;
    pa_sample_spec spec{};
    std::string failure;
    bool serverSilent = false;
    bool open = false;
    bool lost = false;
    bool paused = false;
    bool awaitingReport = false;
    bool reportPending = false;
    bool reportWanted = false;
    pa_usec_t reportRequested = 0;  // on pa_rtclock_now
    pa_usec_t lastWatch = 0;

    uint32_t frameBytes = 4;
    std::vector<Block> headers;
    std::deque<int> queue;     // written headers, oldest first
    uint32_t frontOffset = 0;  // bytes of the oldest block already copied

    // Frames since the stream began: copied to the server, copied when the
    // latest report came, at the last reset, the largest position answered,
    // and the position while paused.
    uint64_t writtenFrames = 0;
    uint64_t reportedFrames = 0;
    uint64_t resetFrames = 0;
    uint64_t answeredFrames = 0;
    uint64_t heldFrames = 0;

    std::mutex noticeMutex;
    std::condition_variable noticed;
    std::deque<WaveNotice> notices;
};

}  // namespace

std::unique_ptr<ServerWaveOut> CreatePulseWaveOut() { return std::make_unique<PulseWaveOut>(); }

}  // namespace platform
