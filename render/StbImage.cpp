// The stb_image decoder from the system's stb package, compiled once here so
// that its memory comes from the player's own heap functions.
#include "base/Runtime.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_MALLOC(size) Allocate(size)
#define STBI_REALLOC(block, size) Reallocate(block, size)
#define STBI_FREE(block) Release(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop
