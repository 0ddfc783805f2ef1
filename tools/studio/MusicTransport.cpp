#include "tools/studio/MusicTransport.h"

#include <vector>

#include "audio/Music.h"
#include "audio/Playback.h"
#include "platform/Platform.h"

namespace {

// Opening a device normally takes milliseconds.
constexpr uint32_t PrimeTimeoutMilliseconds = 2000;

}  // namespace

MusicTransport::MusicTransport() : worker_([this] { Work(); }) {}

MusicTransport::~MusicTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

bool MusicTransport::Load(const std::string& path, std::string& error) {
    std::vector<uint8_t> file;
    if (!platform::ReadWholeFile(path.c_str(), file)) {
        error = path + " cannot be read; playing without sound";
        return false;
    }
    MusicBuffer music;
    if (DecodeMusic(file.data(), file.size(), music) < 0) {
        error = path + " is not Ogg Vorbis; playing without sound";
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    music_ = music;
    return true;
}

int64_t MusicTransport::SamplesSince(Clock::time_point at) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - at).count();
    return elapsed * kPlaybackFramesPerSecond / 1000000;
}

void MusicTransport::Start(int64_t position, bool playing) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = {position, playing, Clock::now(), wanted_.serial + 1};
        pending_ = true;
        // From here the clock is the wall clock until the device sounds again.
        sounding_ = false;
        lastHeard_ = 0;
    }
    wake_.notify_one();
}

int64_t MusicTransport::Heard() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The thread takes the lock before it stops the device, so it is still there.
    if (sounding_ && soundSerial_ == wanted_.serial) {
        if (platform::WaveOut* device = playback.device.load()) lastHeard_ = offset_ + device->Position();
        return lastHeard_;
    }
    return wanted_.playing ? SamplesSince(wanted_.at) : 0;
}

bool MusicTransport::audible() {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_.samples != nullptr && !noDevice_;
}

bool MusicTransport::Sound(const Request& request) {
    // The sound joins the picture where it is now, not where it was asked for.
    const int64_t offset = SamplesSince(request.at);
    const int64_t position = request.position + offset;
    // The playback thread streams a buffer from its first frame, so the
    // track is handed over from the position on; nothing is copied.
    if (music_.samples == nullptr || position < 0 || position + 1 >= music_.totalFrames) return false;
    MusicBuffer rest = music_;
    rest.samples += position * music_.channelCount;
    rest.totalFrames -= static_cast<int32_t>(position);
    if (!StartPlayback(rest)) return false;
    playback.devicePrimed.WaitFor(PrimeTimeoutMilliseconds);
    platform::WaveOut* device = playback.device.load();
    std::lock_guard<std::mutex> lock(mutex_);
    if (device == nullptr) {
        // No sound device: the playback thread has said so and ended.
        noDevice_ = true;
        return true;
    }
    device->Restart();
    sounding_ = request.serial == wanted_.serial;
    soundSerial_ = request.serial;
    offset_ = offset;
    return true;
}

void MusicTransport::Work() {
    bool started = false;
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return pending_ || quit_; });
            if (quit_) break;
            request = wanted_;
            pending_ = false;
            sounding_ = false;
        }
        if (started) MusicStop();
        started = false;
        bool tryDevice = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tryDevice = request.playing && !noDevice_;
        }
        if (tryDevice) started = Sound(request);
    }
    if (started) MusicStop();
}
