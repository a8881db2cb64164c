#include "actors/fade.h"

#include "graphics/video/vidsys.h"

void fade_out_ms(int milliseconds) { vidsys_fade(float(milliseconds) * 0.001f, -1); }
