/*
 * Storage for the four sizes, which are zero until ApplyChosenMode sets them.
 */
#include "base/DisplaySize.h"

int32_t DisplayWidth;
int32_t DisplayHeight;
int32_t RenderWidth;
int32_t RenderHeight;
