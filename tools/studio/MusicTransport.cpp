#include "tools/studio/MusicTransport.h"

#include <vector>

#include "audio/Music.h"
#include "audio/Playback.h"
#include "platform/Platform.h"

namespace {

// Opening a device normally takes milliseconds.
constexpr uint32_t PrimeTimeoutMilliseconds = 2000;

}  // namespace

MusicTransport::~MusicTransport() { Stop(); }

bool MusicTransport::Load(const std::string& path, std::string& error) {
    std::vector<uint8_t> file;
    if (!platform::ReadWholeFile(path.c_str(), file)) {
        error = path + " cannot be read; playing without sound";
        return false;
    }
    if (DecodeMusic(file.data(), file.size(), music_) < 0) {
        error = path + " is not Ogg Vorbis; playing without sound";
        music_ = {};
        return false;
    }
    return true;
}

void MusicTransport::Stop() {
    if (audible_) MusicStop();
    audible_ = false;
}

void MusicTransport::Start(int64_t position, bool playing) {
    Stop();
    playing_ = playing;
    started_ = std::chrono::steady_clock::now();
    lastHeard_ = 0;
    // The playback thread streams a buffer from its first frame, so the
    // track is handed over from the position on; nothing is copied.
    if (music_.samples == nullptr || position < 0 || position + 1 >= music_.totalFrames) return;
    MusicBuffer rest = music_;
    rest.samples += position * music_.channelCount;
    rest.totalFrames -= static_cast<int32_t>(position);
    if (!StartPlayback(rest)) return;
    playback.devicePrimed.WaitFor(PrimeTimeoutMilliseconds);
    platform::WaveOut* device = playback.device.load();
    audible_ = true;
    if (device == nullptr) {
        // No sound device: the thread has ended already.
        Stop();
        return;
    }
    if (playing) device->Restart();
}

int64_t MusicTransport::Heard() {
    if (audible_) {
        if (platform::WaveOut* device = playback.device.load()) lastHeard_ = device->Position();
        return lastHeard_;
    }
    if (!playing_) return 0;
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * 44100 / 1000000;
}
