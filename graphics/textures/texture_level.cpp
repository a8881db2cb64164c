// The level's textures and the game's video mode with the level palette.
#include <cstdint>

#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"

void textures_load(const char* level_name)
{
    textures_read(level_name);
    vidsys_set_graphics(0, 0);
    vidsys_lock_page();
    vidsys_set_palette(&textures.palette[0][0], 1);
}
