// The corner clipper of skinned triangles: the same Sutherland-Hodgman
// clipping as the position clipper, interpolating texture coordinates and
// vertex normals for the new corners, and the fan splitter.
#pragma once

#include "graphics/raster/raster_interface.h"

struct bone_corner;

using corner_callback = int (*)(int count, bone_corner* corners);

// Clips the corners; when at least three remain, returns callback's result,
// otherwise 0. A polygon that outgrows the buffers or the pool is dropped.
int clip_polygon_uv(int count, const bone_corner* corners, corner_callback callback, int plane_count,
                    const clip_plane* planes);

using triangle_draw = void (*)(const bone_corner* corners[3]);
void fan_triangulate(int count, const bone_corner* corners, triangle_draw draw);
// fan_triangulate into draw_triangle: the callback the skinned draw gives
// clip_polygon_uv.
int skinned_fan_draw(int count, bone_corner* corners);
