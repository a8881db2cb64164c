// The front end's state on its own, so that the queries of other
// subsystems link without the video manager.
#include "graphics/video/vidsys_state.h"

vidsys_state vidsys;

void vidsys_reset()
{
    static const vidsys_state fresh{};
    vidsys = fresh;
}
