// The texture table entry of a texture index as the back end sees it.
#pragma once

#include "graphics/raster/raster_interface.h"

// Empty (null pixels) for an index outside the table.
raster_texture render_texture_of(int index);
