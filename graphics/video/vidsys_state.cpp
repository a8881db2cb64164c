// The front end's state on its own, so that the queries of other
// subsystems link without the video manager.
#include "graphics/video/vidsys_state.h"

vidsys_state vidsys;

void vidsys_reset()
{
    image_lists_free();
    vidsys = vidsys_state{};
}
