// The wave-out device over winmm. Notices arrive as MM_WOM_* thread messages
// to the thread that opened the device, which waits for them in its own
// message loop.
#include "platform/WaveOut.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <vector>

namespace platform {
namespace {

// QS_ALLINPUT including touch and pointer input, whatever _WIN32_WINNT says.
constexpr DWORD kAllInputWithPointer = 0x1CFF;

class WinmmWaveOut final : public WaveOut {
public:
    bool Open(const WaveFormat& format, int headerCount) override {
        if (format.channels <= 0 || headerCount <= 0) return false;
        WAVEFORMATEX waveFormat{};
        waveFormat.wFormatTag = WAVE_FORMAT_PCM;
        waveFormat.nChannels = static_cast<WORD>(format.channels);
        waveFormat.nSamplesPerSec = format.framesPerSecond;
        waveFormat.wBitsPerSample = 16;
        waveFormat.nBlockAlign = static_cast<WORD>(format.channels * 2);
        waveFormat.nAvgBytesPerSec = waveFormat.nBlockAlign * format.framesPerSecond;
        waveFormat.cbSize = 0;
        headers.assign(static_cast<size_t>(headerCount), WAVEHDR{});

        // A thread gets its message queue on its first user call; make sure
        // it exists before the device posts MM_WOM_OPEN to it.
        MSG message;
        PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);

        HWAVEOUT opened = nullptr;
        if (waveOutOpen(&opened, 0, &waveFormat, GetCurrentThreadId(), 0, CALLBACK_THREAD) != MMSYSERR_NOERROR)
            return false;
        handle.store(opened);
        return true;
    }

    void Prepare(int header, const int16_t* data, uint32_t byteLength) override {
        if (!ValidHeader(header)) return;
        WAVEHDR& waveHeader = headers[static_cast<size_t>(header)];
        waveHeader.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(data));
        waveHeader.dwBufferLength = byteLength;
        waveOutPrepareHeader(handle.load(), &waveHeader, sizeof(WAVEHDR));
    }

    void Write(int header) override {
        if (!ValidHeader(header)) return;
        waveOutWrite(handle.load(), &headers[static_cast<size_t>(header)], sizeof(WAVEHDR));
    }

    void Pause() override { waveOutPause(handle.load()); }
    void Restart() override { waveOutRestart(handle.load()); }
    void Reset() override { waveOutReset(handle.load()); }

    void Close() override {
        if (waveOutClose(handle.load()) == MMSYSERR_NOERROR) handle.store(nullptr);
    }

    uint32_t Position() override {
        MMTIME time{};
        time.wType = TIME_SAMPLES;
        // Fails on a missing or closed device and leaves the record at 0.
        waveOutGetPosition(handle.load(), &time, sizeof(MMTIME));
        return time.u.sample;
    }

    bool WaitForNotice(uint32_t timeoutMilliseconds) override {
        return MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMilliseconds, kAllInputWithPointer) !=
               WAIT_TIMEOUT;
    }

    WaveNotice TakeNotice() override {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            switch (message.message) {
            case MM_WOM_OPEN: return WaveNotice::Opened;
            case MM_WOM_CLOSE: return WaveNotice::Closed;
            case MM_WOM_DONE: return WaveNotice::BlockDone;
            default:
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        return WaveNotice::None;
    }

private:
    bool ValidHeader(int header) const {
        return header >= 0 && static_cast<size_t>(header) < headers.size();
    }

    // Read by the main thread for the position and the restart.
    std::atomic<HWAVEOUT> handle{nullptr};
    std::vector<WAVEHDR> headers;  // only data pointer and length are ever set
};

}  // namespace

std::unique_ptr<WaveOut> CreateWaveOut() { return std::make_unique<WinmmWaveOut>(); }

}  // namespace platform
