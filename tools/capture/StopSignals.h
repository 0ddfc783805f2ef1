#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a capture: the first one asks the tool to
// stop after the frame in hand, so what was written can be finished and kept;
// a second one ends the tool at once.

// Installs the handlers; call once before the first frame.
void CatchStopSignals();

// The signal that asked for a stop, 0 while none did.
int StopSignal();
// "SIGINT", "SIGTERM" or "SIGHUP".
const char* StopSignalName();

// What a second signal leaves behind unless it is told: the encoder child
// (killed) and up to two files of the tool's own, an unfinished video and the
// encoder's log (removed). Paths longer than the buffer are not kept. Pass
// -1 and nulls to forget them.
void SetAbandonCleanup(int child, const char* partialFile, const char* logFile);

// Ends the process the way the signal would have, so that a shell or a make
// running the tool sees it was interrupted. Call after the clean-up.
[[noreturn]] void EndByStopSignal();
