// A plain memory frame buffer with the renderer's view, z-buffer and
// colour tables set up for drawing tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/maths.h"
#include "graphics/raster/raster_interface.h"

// Eye at the world origin looking along world -z (north).
inline mat34 looking_north()
{
    mat34 m = mat34_identity;
    m.m[0][0] = -1;
    m.m[2][2] = -1;
    return m;
}

// Frame of width x height pixels of bpp bytes; the shade tables map
// (texel, darkness) to the texel itself (8-bit) or texel + 256 * darkness
// (16-bit) so that tests read back which texel was drawn.
struct test_frame {
    int width;
    int height;
    int bpp;
    std::vector<uint8_t> pixels;

    test_frame(int w, int h, int bytes_per_pixel);
    ~test_frame();
    uint8_t at8(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint16_t at16(int x, int y) const;
    uint16_t z_at(int x, int y) const;
    // Starts a renderer frame on this buffer (projection, row tables, span buffer).
    void begin();
    void fill(uint8_t value);
};

// Shade tables where the drawn value tells the texel: entry t*256+d is t.
void identity_shade_tables();

struct portal_room;
// The camera's room the renderer sees through its query (null: none).
void set_camera_room(portal_room* r);

// Sets the current polygon state for a plane n.p = d with a texture origin
// and axes (in repeats of the texture per eye unit), lit by ambient only.
void set_polygon_state(const vec3& normal, float dist, const vec3& origin, const vec3& u_axis,
                       const vec3& v_axis, float ambient = 1.0f);

// A square test texture of side 2^log2_size with its mip chain; texel
// (u, v) of the top level is pattern(u, v).
struct test_texture {
    std::vector<uint8_t> pixels;
    int log2_size;
};
test_texture make_texture(int log2_size, const std::function<uint8_t(int u, int v)>& pattern);
// Puts a texture into texture table slot `index` and makes it the current
// material's texture (ambient 1: fully lit).
void use_texture(int index, const test_texture& t, bool keyed = false);

// Draws a convex eye-space polygon through the front end as the BSP walk
// does: plane state from its vertices (normal towards the eye), clipped to
// the current planes, handed to draw_polygon. The texture axes map one eye
// unit to `repeats` texture repeats along the plane's own axes unless
// given. slots: optional shared-edge slots per edge.
struct eye_polygon {
    std::vector<vec3> points;
    vec3 tex_origin{0, 0, 0};
    vec3 tex_u{1, 0, 0};
    vec3 tex_v{0, -1, 0};
    std::vector<struct span_edge**> slots;
};
void draw_eye_polygon(const eye_polygon& p);

// A projected vertex at 28.4 screen position (sx, sy) and depth z.
projected_vertex screen_vertex(int32_t sx, int32_t sy, float z = 1.0f);
// Adds a polygon of screen vertices straight to the span buffer, on a
// plane facing the eye at depth 1 with the given texture.
void add_screen_polygon(std::vector<projected_vertex>& v, const test_texture& t,
                        std::vector<struct span_edge**> slots = {}, vec3 u_axis = {1, 0, 0});
// How many recorded spans cover each pixel.
std::vector<int> span_coverage(int width, int height);
