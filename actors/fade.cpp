// The movie's fade to black: a time in milliseconds handed to the video
// front end's fade.
#include "actors/fade.h"

#include "graphics/video/vidsys.h"

void fade_out_ms(int milliseconds) { vidsys_fade(float(milliseconds) * 0.001f, -1); }
