#include "platform/Platform.h"
#include "platform/linux/VideoSubsystem.h"

#include <cstdlib>
#include <ctime>

namespace platform {

void ExitProcess(int code) {
    sdl::StopVideo();
    // No static destructors: the playback thread may still be running.
    std::_Exit(code);
}

void SleepMilliseconds(uint32_t milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0) {
    }
}

}  // namespace platform
