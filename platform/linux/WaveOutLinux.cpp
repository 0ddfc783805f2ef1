// Chooses the Linux wave-out device when it opens: the sound server's own
// stream where a PulseAudio (or PipeWire) server answers, since only the
// server can say what is heard; SDL2 audio where none does, or where
// SDL_AUDIODRIVER names another driver. A server that takes the connection
// and then does not answer leaves the show silent.
#include "platform/linux/LinuxWaveOuts.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool ServerWanted() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return !driver || !*driver || std::strcmp(driver, "pulseaudio") == 0 || std::strcmp(driver, "pipewire") == 0;
}

class LinuxWaveOut final : public WaveOut {
public:
    bool Open(const WaveFormat& format, int headerCount) override {
        if (ServerWanted()) {
            std::unique_ptr<ServerWaveOut> server = CreatePulseWaveOut();
            const bool opened = server->Open(format, headerCount);
            if (opened || !server->ServerAnswered()) {
                device = std::move(server);
                return opened;
            }
        }
        std::unique_ptr<WaveOut> sdl = CreateSdlWaveOut();
        const bool opened = sdl->Open(format, headerCount);
        device = std::move(sdl);
        return opened;
    }
    std::string FailureReason() const override { return device ? device->FailureReason() : std::string(); }
    void Prepare(int header, const int16_t* data, uint32_t byteLength) override {
        if (device) device->Prepare(header, data, byteLength);
    }
    void Write(int header) override {
        if (device) device->Write(header);
    }
    void Pause() override {
        if (device) device->Pause();
    }
    void Restart() override {
        if (device) device->Restart();
    }
    void Reset() override {
        if (device) device->Reset();
    }
    void Close() override {
        if (device) device->Close();
    }
    uint32_t Position() override { return device ? device->Position() : 0; }
    bool WaitForNotice(uint32_t timeoutMilliseconds) override {
        return device && device->WaitForNotice(timeoutMilliseconds);
    }
    WaveNotice TakeNotice() override { return device ? device->TakeNotice() : WaveNotice::None; }

private:
    // Set once by Open, before the device is shared with another thread.
    std::unique_ptr<WaveOut> device;
};

}  // namespace

std::unique_ptr<WaveOut> CreateWaveOut() { return std::make_unique<LinuxWaveOut>(); }

}  // namespace platform
