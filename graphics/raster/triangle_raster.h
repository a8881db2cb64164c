// Z-buffered triangle rasterizers for skinned models: a textured and an
// untextured Gouraud-shaded scan converter over 28.4 screen positions, with
// 8-bit and 16-bit fillers and a colour-key form of the textured one.
// Triangles that run clockwise on screen draw nothing.
#pragma once

#include "graphics/raster/raster_interface.h"

void raster_textured_triangle(const raster_triangle& t);
void raster_shaded_triangle(const raster_triangle& t);
