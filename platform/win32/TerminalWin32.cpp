/*
 * Tells whether standard error is a console, not a file or pipe.
 */
#include "platform/Terminal.h"

#include <io.h>

#include <cstdio>

namespace platform {

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace platform
