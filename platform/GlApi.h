#pragma once
// The system's OpenGL 1.1 and extension headers, for the layers above. On
// Windows gl.h needs the calling convention and import macros that
// <windows.h> declares, so they come first here and nowhere else.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>
