#include "render_fixture.h"

#include <cstring>

#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/lights.h"
#include "platform/common/colour_tables.h"

test_frame::test_frame(int w, int h, int bytes_per_pixel)
    : width(w), height(h), bpp(bytes_per_pixel), pixels(static_cast<size_t>(w) * h * bytes_per_pixel)
{
    render_target t{pixels.data(), w * bytes_per_pixel, w, h, bytes_per_pixel};
    render_set_target(&t);
    frustum_half_fov = 0.78539816f;
    frustum_build_base();
    frustum_use_base();
    zbuffer_alloc();
    lights_set_current(0, nullptr);
    identity_shade_tables();
}

test_frame::~test_frame()
{
    zbuffer_free();
    render_set_target(nullptr);
}

uint16_t test_frame::at16(int x, int y) const
{
    uint16_t v;
    std::memcpy(&v, &pixels[(static_cast<size_t>(y) * width + x) * 2], 2);
    return v;
}

uint16_t test_frame::z_at(int x, int y) const
{
    return zbuffer_data()[static_cast<size_t>(y) * width + x];
}

void test_frame::begin()
{
    raster_begin_frame();
}

void test_frame::fill(uint8_t value)
{
    std::memset(pixels.data(), value, pixels.size());
}

void identity_shade_tables()
{
    for (int t = 0; t < 256; ++t)
        for (int d = 0; d < 256; ++d) {
            shade_table[t * 256 + d] = static_cast<uint8_t>(t);
            shade_table16[t * 256 + d] = static_cast<uint16_t>(t + 256 * d);
        }
}

void set_polygon_state(const vec3& n, float dist, const vec3& o, const vec3& u, const vec3& v,
                       float ambient)
{
    polygon_state& p = current_polygon;
    p.normal[0] = n.x;
    p.normal[1] = n.y;
    p.normal[2] = n.z;
    p.dist = dist;
    p.point[0] = n.x * dist;
    p.point[1] = n.y * dist;
    p.point[2] = n.z * dist;
    p.tex_origin[0] = o.x;
    p.tex_origin[1] = o.y;
    p.tex_origin[2] = o.z;
    p.tex_u[0] = u.x;
    p.tex_u[1] = u.y;
    p.tex_u[2] = u.z;
    p.tex_v[0] = v.x;
    p.tex_v[1] = v.y;
    p.tex_v[2] = v.z;
    p.ambient = ambient;
    p.diffuse = 0;
}
