// The wave-out device over SDL2 audio, for machines without a PulseAudio
// (or PipeWire) server. SDL pulls sound from its own thread; this device
// answers from the blocks written to it and posts a notice for every block it
// used up. SDL reports progress only once per buffer and cannot say how much
// sound it and the system still hold, so the position is interpolated on the
// wall clock between buffers: it moves smoothly instead of in buffer-sized
// stairs and never passes the frames handed to SDL, but runs ahead of what is
// heard by about what SDL and the system hold (about 50 ms on PulseAudio).
#include "platform/linux/LinuxWaveOuts.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// About 93 ms at 44100 frames per second. The sound server asks for about one
// buffer ahead, so this is how late SDL's audio thread may run before the
// stream runs dry and the sound, and with it the clock, stalls: on a busy
// machine 23 ms buffers ran dry over a thousand times in one show, which then
// lasted half again as long as its music; 93 ms buffers a few dozen times.
constexpr Uint16 kBufferFrames = 4096;

struct Block {
    const int16_t* data = nullptr;
    uint32_t byteLength = 0;
};

class SdlWaveOut final : public WaveOut {
public:
    ~SdlWaveOut() override {
        if (device == 0) return;
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(const WaveFormat& format, int headerCount) override {
        if (format.channels <= 0 || headerCount <= 0) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(format.framesPerSecond);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(format.channels);
        wanted.samples = kBufferFrames;
        wanted.callback = &SdlWaveOut::FillThunk;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the hardware wants.
        SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (opened == 0) {
            failure = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            device = opened;
            frameBytes = static_cast<uint32_t>(format.channels) * 2;
            framesPerSecond = format.framesPerSecond;
            bufferFrames = obtained.samples;
            headers.assign(static_cast<size_t>(headerCount), Block{});
            ResetPositionLocked(Clock::now());
            paused = false;
            PostLocked(WaveNotice::Opened);
        }
        SDL_PauseAudioDevice(opened, 0);
        return true;
    }

    std::string FailureReason() const override { return failure; }

    void Prepare(int header, const int16_t* data, uint32_t byteLength) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (!ValidHeader(header)) return;
        headers[static_cast<size_t>(header)] = Block{data, byteLength - byteLength % frameBytes};
    }

    void Write(int header) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (device == 0 || !ValidHeader(header)) return;
        queue.push_back(header);
    }

    void Pause() override {
        SDL_AudioDeviceID current;
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = device;
            if (current == 0 || paused) return;
            Clock::time_point now = Clock::now();
            anchorFrames = EstimateLocked(now);
            anchorTime = now;
            paused = true;
        }
        SDL_PauseAudioDevice(current, 1);
    }

    void Restart() override {
        SDL_AudioDeviceID current;
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = device;
            if (current == 0 || !paused) return;
            anchorTime = Clock::now();
            paused = false;
        }
        SDL_PauseAudioDevice(current, 0);
    }

    void Reset() override {
        SDL_AudioDeviceID current = CurrentDevice();
        if (current == 0) return;
        // Holding SDL's lock keeps the callback out while the queue empties.
        SDL_LockAudioDevice(current);
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (size_t i = 0; i < queue.size(); ++i) PostLocked(WaveNotice::BlockDone);
            queue.clear();
            frontOffset = 0;
            ResetPositionLocked(Clock::now());
        }
        SDL_UnlockAudioDevice(current);
    }

    void Close() override {
        SDL_AudioDeviceID current;
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = device;
            if (current == 0 || !queue.empty()) return;
            device = 0;
        }
        SDL_CloseAudioDevice(current);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::lock_guard<std::mutex> lock(mutex);
        PostLocked(WaveNotice::Closed);
    }

    uint32_t Position() override {
        std::lock_guard<std::mutex> lock(mutex);
        if (device == 0) return 0;
        return static_cast<uint32_t>(EstimateLocked(Clock::now()));
    }

    bool WaitForNotice(uint32_t timeoutMilliseconds) override {
        std::unique_lock<std::mutex> lock(mutex);
        return noticed.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                [this] { return !notices.empty(); });
    }

    WaveNotice TakeNotice() override {
        std::lock_guard<std::mutex> lock(mutex);
        if (notices.empty()) return WaveNotice::None;
        WaveNotice notice = notices.front();
        notices.pop_front();
        return notice;
    }

private:
    static void FillThunk(void* self, Uint8* stream, int length) {
        static_cast<SdlWaveOut*>(self)->Fill(stream, static_cast<uint32_t>(length));
    }

    // Runs on SDL's audio thread, never while paused.
    void Fill(Uint8* stream, uint32_t length) {
        std::lock_guard<std::mutex> lock(mutex);
        Clock::time_point now = Clock::now();
        // Whatever was handed out two buffers ago has surely been heard; a
        // device running faster than the wall clock pulls the estimate up.
        uint64_t heard = handedFrames > 2u * bufferFrames ? handedFrames - 2u * bufferFrames : 0;
        anchorFrames = std::max(EstimateLocked(now), heard);
        anchorTime = now;

        uint32_t filled = 0;
        while (filled < length && !queue.empty()) {
            const Block& block = headers[static_cast<size_t>(queue.front())];
            uint32_t take = std::min(length - filled, block.byteLength - frontOffset);
            if (take > 0) std::memcpy(stream + filled, reinterpret_cast<const Uint8*>(block.data) + frontOffset, take);
            filled += take;
            frontOffset += take;
            if (frontOffset == block.byteLength) {
                queue.pop_front();
                frontOffset = 0;
                PostLocked(WaveNotice::BlockDone);
            }
        }
        handedFrames += filled / frameBytes;
        std::memset(stream + filled, 0, length - filled);  // silence for signed 16-bit
    }

    uint64_t EstimateLocked(Clock::time_point now) const {
        if (paused) return anchorFrames;
        double seconds = std::chrono::duration<double>(now - anchorTime).count();
        uint64_t moved = static_cast<uint64_t>(std::max(0.0, seconds) * framesPerSecond);
        return std::min(anchorFrames + moved, handedFrames);
    }

    void ResetPositionLocked(Clock::time_point now) {
        handedFrames = 0;
        anchorFrames = 0;
        anchorTime = now;
    }

    void PostLocked(WaveNotice notice) {
        notices.push_back(notice);
        noticed.notify_one();
    }

    bool ValidHeader(int header) const {
        return header >= 0 && static_cast<size_t>(header) < headers.size();
    }

    SDL_AudioDeviceID CurrentDevice() {
        std::lock_guard<std::mutex> lock(mutex);
        return device;
    }

    std::mutex mutex;
    std::condition_variable noticed;
    std::deque<WaveNotice> notices;

    SDL_AudioDeviceID device = 0;
    std::string failure;  // SDL's word on a failed open
    uint32_t frameBytes = 4;
    uint32_t framesPerSecond = 44100;
    uint32_t bufferFrames = kBufferFrames;
    std::vector<Block> headers;
    std::deque<int> queue;     // written headers, oldest first
    uint32_t frontOffset = 0;  // bytes of the oldest block already handed out

    // The position: frames handed to SDL since the reset, and the estimate
    // anchored at the last buffer (or pause, or restart).
    uint64_t handedFrames = 0;
    uint64_t anchorFrames = 0;
    Clock::time_point anchorTime{};
    bool paused = false;
};

}  // namespace

std::unique_ptr<WaveOut> CreateSdlWaveOut() { return std::make_unique<SdlWaveOut>(); }

}  // namespace platform
