/*
 * Gives the render tests a frame in memory and ways to draw into it and inspect it. A test_frame
 * installs itself as the render target for its lifetime, and the other helpers work on the same
 * global render, raster and material state. Polygons enter either in eye space through
 * draw_eye_polygon, which clips them to the current frustum and draws them, or already projected
 * through add_screen_polygon, which goes straight to the span buffer. Pixels are then read back
 * from the frame, or span_coverage counts what the span buffer produced.
 */
#include "platform/common/common_state.h"
#include "render_fixture.h"

#include <cmath>
#include <cstring>

#include "graphics/render/frame.h"
#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/lights.h"
#include "graphics/render/render_state.h"
#include "graphics/raster/span_buffer.h"
#include "platform/common/colour_tables.h"
#include "graphics/models/models_state.h"

// The resets come first so that everything after them starts from a known state, whatever an
// earlier test left. The pixels start at zero and rows follow each other without padding.
test_frame::test_frame(int w, int h, int bytes_per_pixel)
    : width(w), height(h), bpp(bytes_per_pixel), pixels(static_cast<size_t>(w) * h * bytes_per_pixel)
{
    render_state_reset();
    raster_state_reset();
    render_install_raster_hooks();
    render_target t{pixels.data(), w * bytes_per_pixel, w, h, bytes_per_pixel};
    render_set_target(&t);
    frustum_build_base();
    frustum_use_base();
    zbuffer_alloc();
    lights_set_current(0, nullptr);
    identity_shade_tables();
}

// Detaches the target while the pixels still exist, as members are destroyed only after this body.
test_frame::~test_frame()
{
    zbuffer_free();
    render_set_target(nullptr);
}

uint16_t test_frame::at16(int x, int y) const
{
    uint16_t v;
    // Copied bytewise because the buffer is a byte array; at width 64, pixel (3, 2) is at byte (2
    // * 64 + 3) * 2 = 262.
    std::memcpy(&v, &pixels[(static_cast<size_t>(y) * width + x) * 2], 2);
    return v;
}

uint16_t test_frame::z_at(int x, int y) const { return zbuffer_data()[static_cast<size_t>(y) * width + x]; }

void test_frame::begin() { raster_begin_frame(); }

void test_frame::fill(uint8_t value) { std::memset(pixels.data(), value, pixels.size()); }

// Makes table output readable in the pixels: the entry for t = 5, d = 3 is 5 in the 8-bit table
// and 5 + 256 * 3 = 773 in the 16-bit one, which shows both inputs.
void identity_shade_tables()
{
    for (int t = 0; t < 256; ++t)
        for (int d = 0; d < 256; ++d) {
            platform_common.shade_table[t * 256 + d] = static_cast<uint8_t>(t);
            platform_common.shade_table16[t * 256 + d] = static_cast<uint16_t>(t + 256 * d);
        }
}

// n must have unit length, since n * dist is stored as a point of the plane. Diffuse is set to 0,
// so a caller that wants another value sets it afterwards.
void set_polygon_state(const vec3& n, float dist, const vec3& o, const vec3& u, const vec3& v, float ambient)
{
    polygon_state& p = raster.polygon;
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

#include "graphics/models/material.h"
#include "graphics/raster/raster_interface.h"

namespace {

int draw_clipped(int count, clip_vertex* v, void*)
{
    draw_polygon(count, v);
    return 1;
}

}  // namespace

// Takes the points in either winding. The first three must not lie on one line, because the plane
// normal is their cross product divided by its length. If slots are given, there must be one for
// each point.
void draw_eye_polygon(const eye_polygon& given)
{
    // The span buffer takes polygons whose downward screen edges are on
    // their left: counter-clockwise as the eye sees them, so that the
    // right-hand normal points away from the eye.
    eye_polygon p = given;
    size_t n = p.points.size();
    {
        vec3 a = p.points[0], b = p.points[1], c = p.points[2];
        vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
        vec3 rh{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        // The eye is the origin, so a is also the direction from the eye to the corner; a negative
        // dot product means this normal points back at the eye and the order must be reversed.
        if (rh.x * a.x + rh.y * a.y + rh.z * a.z < 0) {
            for (size_t i = 0; i < n; ++i)
                p.points[i] = given.points[n - 1 - i];
            // A slot belongs to the edge that starts at its point, so reversing shifts the slots
            // by one against the points: for n = 4 the new order is 2, 1, 0, 3. Adding 2 * n keeps
            // the unsigned index from going below zero.
            if (!given.slots.empty())
                for (size_t i = 0; i < n; ++i)
                    p.slots[i] = given.slots[(2 * n - 2 - i) % n];
        }
    }
    vec3 a = p.points[0], b = p.points[1], c = p.points[2];
    vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
    vec3 normal{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    float len = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    normal = {normal.x / len, normal.y / len, normal.z / len};
    float d = normal.x * a.x + normal.y * a.y + normal.z * a.z;
    // Towards the eye: the eye (origin) lies on the positive side.
    if (d > 0) {
        normal = {-normal.x, -normal.y, -normal.z};
        // Both signs change together, so the plane stays the same: z = 2 goes from (0, 0, 1), 2 to
        // (0, 0, -1), -2, and normal * d is still (0, 0, 2).
        d = -d;
    }
    set_polygon_state(normal, d, p.tex_origin, p.tex_u, p.tex_v, models.current_material.ambient);
    // Must follow set_polygon_state, which clears it.
    raster.polygon.diffuse = models.current_material.diffuse;
    std::vector<clip_vertex> verts(n);
    for (size_t i = 0; i < n; ++i)
        verts[i] = {&p.points[i].x, nullptr, p.slots.empty() ? nullptr : p.slots[i]};
    clip_polygon(static_cast<int>(n), verts.data(), draw_clipped, nullptr, render.frustum.plane_count,
                 render.frustum.planes);
}

// sx and sy are in sixteenths of a pixel; z must not be 0.
projected_vertex screen_vertex(int32_t sx, int32_t sy, float z)
{
    projected_vertex p{};
    p.sx = sx;
    p.sy = sy;
    p.z = z;
    p.inv_z = 1.0f / z;
    return p;
}

void add_screen_polygon(std::vector<projected_vertex>& v, const test_texture& t,
                        std::vector<span_edge**> slots, vec3 u_axis)
{
    // The plane is fixed at z = 1, facing the eye, whatever depths the vertices carry.
    set_polygon_state({0, 0, -1}, -1, {0, 0, 0}, u_axis, {0, -1, 0});
    span_polygon poly{};
    poly.count = static_cast<int32_t>(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        poly.v[i] = &v[i];
    poly.texture = {t.pixels.data(), 1 << t.log2_size, static_cast<uint32_t>(t.log2_size), 0};
    spanbuf_add_polygon(poly, slots.empty() ? nullptr : slots.data());
}

// Counts the spans over each pixel: 0 is a gap, 1 is covered once, 2 or more is an overlap. The
// spans must lie within the given size, as the index is not checked.
std::vector<int> span_coverage(int width, int height)
{
    std::vector<int> cover(static_cast<size_t>(width) * height, 0);
    span_surface* s = spanbuf_surfaces();
    for (int i = 0; i < spanbuf_get_stats().surfaces; ++i)
        for (surface_span* sp = s[i].spans; sp; sp = sp->next)
            for (int x = sp->x_start; x < sp->x_end; ++x)
                ++cover[static_cast<size_t>(sp->y) * width + x];
    return cover;
}

namespace {
portal_room* fixture_camera_room = nullptr;
}  // namespace

void set_camera_room(portal_room* r)
{
    fixture_camera_room = r;
    // The lambda can convert to a plain function only without captures, so the room is passed
    // through the file-level variable. A null room installs an empty query.
    render_set_camera_room_query(r ? [] { return fixture_camera_room; } : camera_room_query{});
}
