// A plain memory frame buffer with the renderer's view, z-buffer and
// colour tables set up for drawing tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/maths.h"
#include "graphics/raster/raster_interface.h"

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

// Sets the current polygon state for a plane n.p = d with a texture origin
// and axes (in repeats of the texture per eye unit), lit by ambient only.
void set_polygon_state(const vec3& normal, float dist, const vec3& origin, const vec3& u_axis,
                       const vec3& v_axis, float ambient = 1.0f);
