// The one translation unit that holds the Ogg Vorbis decoder's code.
#include <stb_vorbis.h>
