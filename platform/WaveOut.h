#pragma once
// A wave-out device of our own: 16-bit PCM blocks written to it play in the
// order they were written, and everything it has to say goes as a notice to
// the queue of the thread that opened it. That thread waits for notices and
// takes them itself; the device never calls back into the player.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class WaveNotice { None, Opened, BlockDone, Closed };

struct WaveFormat {
    int32_t channels;          // interleaved, 16 bits per sample
    uint32_t framesPerSecond;
};

class WaveOut {
public:
    virtual ~WaveOut() = default;

    // Opens the first device with `headerCount` block headers; the calling
    // thread becomes the one that receives the notices. Writing starts the
    // sound at once, as after a restart.
    virtual bool Open(const WaveFormat& format, int headerCount) = 0;
    // What the system said when Open failed; empty when it said nothing.
    virtual std::string FailureReason() const { return {}; }

    // Points header `header` at `data` (byteLength bytes, read in place until
    // the block is done) and makes it ready to write.
    virtual void Prepare(int header, const int16_t* data, uint32_t byteLength) = 0;
    // Queues the header behind every block already written.
    virtual void Write(int header) = 0;

    virtual void Pause() = 0;
    virtual void Restart() = 0;
    // Stops the sound, hands every queued block back (one BlockDone each) and
    // sets the position back to 0.
    virtual void Reset() = 0;
    // Fails while blocks are still queued; a Closed notice follows success.
    virtual void Close() = 0;

    // Frames played since the last reset: still while paused and when the
    // device has run dry; 0 when the device is not open.
    virtual uint32_t Position() = 0;

    // Waits until a notice is pending, at most `timeoutMilliseconds`;
    // false on time-out.
    virtual bool WaitForNotice(uint32_t timeoutMilliseconds) = 0;
    // Takes the oldest pending notice; None when the queue is empty.
    virtual WaveNotice TakeNotice() = 0;
};

// Position, Pause and Restart may be called from any thread; everything else
// only from the thread that opened the device.
std::unique_ptr<WaveOut> CreateWaveOut();

}  // namespace platform
