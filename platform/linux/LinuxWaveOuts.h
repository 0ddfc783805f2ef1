#pragma once
// The two Linux wave-out devices behind CreateWaveOut: the sound server's own
// stream, whose position is what the listener hears, and SDL2 audio where
// there is no such server.
#include "platform/WaveOut.h"

#include <memory>

namespace platform {

std::unique_ptr<WaveOut> CreatePulseWaveOut();
std::unique_ptr<WaveOut> CreateSdlWaveOut();

}  // namespace platform
