// Render front end: where the frame is drawn (the render target and the
// 16-bit z-buffer), projection of eye-space vertices to 28.4 screen
// positions with a per-mesh cache, and the hand-over of finished
// primitives to the span buffer, the z-buffered rasterizers or the
// translucent queue.
#pragma once

#include <cstdint>

#include "core/maths.h"
#include "graphics/raster/raster_interface.h"

struct bone_corner;

inline constexpr int MAX_PROJECTED_VERTS = 2000;
inline constexpr int MAX_VERTEX_SHADES = 2000;
inline constexpr int MAX_TRANSLUCENT = 1000;

struct render_target {
    uint8_t* draw;
    int pitch;
    int width;
    int height;
    int bytes_per_pixel;
};

// Reads the target from the video system (or the test target when one is
// set).
void render_target_get(uint8_t** draw, int* pitch, int* width, int* height, int* bytes_per_pixel);
// Test hook: draw into this target instead of the video system's page
// (null: back to the video system). The z-buffer is sized from the target.
void render_set_target(const render_target* target);

void viewport_setup();
// The eye-space point of a screen position at 1/z (the raster back end's
// screen_to_eye, installed in raster_front_end).
void screen_to_eye(float out[3], float screen_x, float screen_y, float inv_z);
void raster_begin_frame();

void zbuffer_alloc();
void zbuffer_free();
uint16_t* zbuffer_data();

void proj_cache_reset();
// The next free projection, filled; null when the cache is full.
projected_vertex* project_vertex(const vec3& eye);

void draw_triangle(const bone_corner* corners[3]);
void draw_polygon(int count, clip_vertex* vertices);
void translucent_queue_add(clip_vertex* vertices);
void translucent_flush();
int translucent_queue_count();

// Primitives the frame dropped because a capacity was full.
struct render_drop_counts {
    int projections;
    int vertex_shades;
    int translucent;
    int polygons;
};
render_drop_counts render_drops();
