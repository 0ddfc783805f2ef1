#pragma once
// What the command-line tools ask of the terminal they run in.

namespace platform {

// True when standard error goes to a terminal, where a progress line can be
// redrawn in place; false for a file or a pipe.
bool StandardErrorIsTerminal();

}  // namespace platform
