#pragma once
// The two Linux wave-out devices behind CreateWaveOut: the sound server's own
// stream, whose position is what the listener hears, and SDL2 audio where
// there is no such server.
#include "platform/WaveOut.h"

#include <memory>

namespace platform {

// The server's stream can also find a server that takes the connection but
// never answers (a stopped process): SDL would wait on the same server for
// ever, so it is not tried then.
class ServerWaveOut : public WaveOut {
public:
    // False once Open gave up on a server that did not answer.
    virtual bool ServerAnswered() const = 0;
};

std::unique_ptr<ServerWaveOut> CreatePulseWaveOut();
std::unique_ptr<WaveOut> CreateSdlWaveOut();

}  // namespace platform
