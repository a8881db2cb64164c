// The video system's view queries as the renderer tests see them: no page
// is locked (the tests draw into their own target).

#include <cstdint>

#include "graphics/video/vidsys.h"

uint8_t* vidsys_get_draw_pointer()
{
    return nullptr;
}

int vidsys_get_view_width()
{
    return 0;
}

int vidsys_get_view_height()
{
    return 0;
}
