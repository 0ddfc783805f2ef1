#include "audio/Playback.h"

#include "platform/Platform.h"

#include <cstddef>
#include <string>

namespace {

// Hands the next block of the track to `header`: a full block while more
// than a block is left, otherwise everything that is left. With fewer than
// two frames left it writes nothing and returns false, so a last single
// frame is never played.
bool QueueNextBlock(platform::WaveOut& device, int header, int32_t& queuedFrames) {
    const MusicBuffer& music = musicBuffer;
    if (queuedFrames >= music.totalFrames - 1) return false;
    int64_t frames = kBlockFrames;
    if (static_cast<int64_t>(queuedFrames) + kBlockFrames >= music.totalFrames)
        frames = static_cast<int64_t>(music.totalFrames) - queuedFrames;
    const int16_t* data = music.samples + static_cast<size_t>(queuedFrames) * static_cast<size_t>(music.channelCount);
    device.Prepare(header, data, static_cast<uint32_t>(frames * music.channelCount * 2));
    device.Write(header);
    queuedFrames += static_cast<int32_t>(frames);
    return true;
}

std::unique_ptr<platform::WaveOut> ownedDevice;

}  // namespace

void PlaybackThread(void*) {
    // StartPlayback starts no thread while an earlier one runs: nobody else
    // holds this object now.
    ownedDevice = CreatePlaybackDevice();
    platform::WaveOut& device = *ownedDevice;
    if (!device.Open({musicBuffer.channelCount, kPlaybackFramesPerSecond}, kRingHeaders)) {
        const std::string reason = device.FailureReason();
        platform::ReportProblem("no sound device" + (reason.empty() ? "" : " (" + reason + ")") +
                                "; the show plays silently");
        playback.devicePrimed.Set();
        playback.threadEnded.Set();
        return;
    }
    playback.device.store(&device);
    device.Reset();

    // The first blocks go out at once; music shorter than the ring fills
    // only what it has.
    int32_t queuedFrames = 0;
    int blocksOut = 0;
    for (int header = 0; header < kRingHeaders; ++header) {
        if (!QueueNextBlock(device, header, queuedFrames)) break;
        ++blocksOut;
    }
    if (blocksOut == 0) playback.ranDry.store(true);
    int ringIndex = 0;
    device.Pause();
    playback.devicePrimed.Set();

    bool closing = false;
    bool finished = false;
    while (!finished) {
        if (playback.stopRequested.load()) {
            device.Reset();
            device.Close();
            closing = true;
            playback.stopRequested.store(false);
        }
        if (!device.WaitForNotice(8)) continue;
        for (platform::WaveNotice notice = device.TakeNotice(); notice != platform::WaveNotice::None;
             notice = device.TakeNotice()) {
            if (notice == platform::WaveNotice::Closed) finished = true;
            // Blocks complete in the order they were written, so the one
            // done is always the one at the ring index.
            if (notice != platform::WaveNotice::BlockDone || closing) continue;
            if (QueueNextBlock(device, ringIndex, queuedFrames))
                ringIndex = (ringIndex + 1) % kRingHeaders;
            else if (--blocksOut == 0)
                playback.ranDry.store(true);
        }
    }
    playback.threadEnded.Set();
}
