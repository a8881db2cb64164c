// Frames per second of span-buffer drawing of a synthetic room view (a
// box room with tessellated, textured, lit walls seen from inside) at
// 320x200x8 and 640x480x16, and the ratio of a frame's time to a memset
// of the same frame buffer.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/maths.h"
#include "graphics/models/material.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/raster/span_buffer.h"
#include "graphics/render/bsp_draw.h"
#include "graphics/render/frame.h"
#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/lights.h"
#include "graphics/render/render_state.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"

// Builds a box room once, then times how long it takes to transform, cull and draw it through the
// span buffer. setup installs the render target, tables, texture, room, view and lights in a
// frame_state, and draw_frame reuses that state for each timed frame. Within a frame the polygons
// are emitted first and spanbuf_flush comes last. Vertices and edges are shared by index, so
// neighbouring quads hand the renderer the same slots. A memset of an equally large buffer, timed
// separately, gives the yardstick for the ratio.
void bench_use_texture(const uint8_t* pixels, int log2_size);

namespace {

struct room_polygon {
    int v[4];
    int edge[4];  // shared-edge slot of edge k (vertex k to k + 1)
    vec3 normal;  // world space, towards the room's inside
    vec3 tex_u, tex_v;
};

struct synthetic_room {
    std::vector<vec3> world;
    std::vector<room_polygon> polygons;
    // Keyed by (smaller, larger) vertex index, so the two quads on either side of an edge find the
    // same slot although they run along it in opposite directions. Each wall adds its own
    // vertices, so edges are shared within a wall but not across a corner.
    std::map<std::pair<int, int>, int> edge_index;
    int edge_count = 0;
};

// Box room from (-4, -1.5, -4) to (4, 1.5, 4), each wall cut into n x n quads.
synthetic_room make_room(int n)
{
    synthetic_room room;
    const vec3 lo{-4, -1.5f, -4}, hi{4, 1.5f, 4};
    auto add_wall = [&](int axis, float at, float sign) {
        // The other two axes in cyclic order: axis 1 gives a1 = 2 and a2 = 0.
        int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        int base = static_cast<int>(room.world.size());
        float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                float p[3];
                p[axis] = at;
                // The float operand comes first, so the division by n is not an integer one: on x
                // with n = 8, i = 2 gives -4 + 8 * 2 / 8 = -2.
                p[a1] = l[a1] + (h[a1] - l[a1]) * i / n;
                p[a2] = l[a2] + (h[a2] - l[a2]) * j / n;
                room.world.push_back({p[0], p[1], p[2]});
            }
        float nrm[3] = {0, 0, 0}, u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
        nrm[axis] = sign;
        u[a1] = 0.5f;
        v[a2] = 0.5f;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Each wall is a grid of (n + 1) x (n + 1) vertices with j running fastest. For n
                // = 8, i = 1, j = 2 the corners are base + 11, + 20, + 12 and + 21.
                int c00 = base + i * (n + 1) + j, c10 = c00 + (n + 1), c01 = c00 + 1, c11 = c10 + 1;
                room_polygon poly{{c00, c10, c11, c01},
                                  {},
                                  {nrm[0], nrm[1], nrm[2]},
                                  {u[0], u[1], u[2]},
                                  {v[0], v[1], v[2]}};
                // Counter-clockwise seen from inside: the right-hand normal
                // points out of the room.
                const vec3 &a = room.world[c00], &b = room.world[c10], &c = room.world[c11];
                vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
                vec3 rh{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
                // A positive dot product means the right-hand normal points inwards, so the vertex
                // order is reversed. With cyclic axes this happens for the walls at lo, whose sign
                // is 1, while the walls at hi keep the first order.
                if (rh.x * nrm[0] + rh.y * nrm[1] + rh.z * nrm[2] > 0)
                    poly = {{c01, c11, c10, c00}, {}, poly.normal, poly.tex_u, poly.tex_v};
                room.polygons.push_back(poly);
            }
    };
    add_wall(0, lo.x, 1);
    add_wall(0, hi.x, -1);
    add_wall(1, lo.y, 1);
    add_wall(1, hi.y, -1);
    add_wall(2, lo.z, 1);
    add_wall(2, hi.z, -1);
    // Runs after the winding is settled, because edge[k] must belong to the final vertices k and k
    // + 1. With n = 8 each wall has 2 * 8 * 9 = 144 edges, 864 in all.
    for (room_polygon& p : room.polygons)
        for (int k = 0; k < 4; ++k) {
            int a = p.v[k], b = p.v[(k + 1) % 4];
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            if (!room.edge_index.count(key))
                room.edge_index[key] = room.edge_count++;
            p.edge[k] = room.edge_index[key];
        }
    return room;
}

// The renderer is given raw pointers into pixels and texture, so neither vector may be resized or
// destroyed while frames are drawn. eye and projected run parallel to room.world, and edge_slots
// is indexed by room_polygon::edge.
struct frame_state {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> texture;
    synthetic_room room;
    std::vector<vec3> eye;
    std::vector<projected_vertex*> projected;
    std::vector<span_edge*> edge_slots;
    room_light lights[2];
    mat34 view;
    material wall{};
};

void setup(frame_state& s, int width, int height, int bpp)
{
    s.pixels.assign(static_cast<size_t>(width) * height * bpp, 0);
    render_target t{s.pixels.data(), width * bpp, width, height, bpp};
    // The reset first: it forgets the target too.
    render_state_reset();
    render_install_raster_hooks();
    render_set_target(&t);
    math_tables_init();
    frustum_build_base();
    frustum_use_base();
    zbuffer_alloc();
    for (int c = 0; c < 256; ++c)
        for (int d = 0; d < 256; ++d) {
            // Shade 0 keeps the value and higher shades darken it: c = 200 with d = 128 gives 200
            // * 128 >> 8 = 100.
            platform_common.shade_table[c * 256 + d] = static_cast<uint8_t>((c * (256 - d)) >> 8);
            platform_common.shade_table16[c * 256 + d] =
                static_cast<uint16_t>(((c * (256 - d)) >> 8) * 0x0821u);
        }
    // 64 x 64 texture with its mip chain.
    s.texture.assign(64 * 64 * 4 / 3 + 16, 0);
    for (int v = 0; v < 64; ++v)
        for (int u = 0; u < 64; ++u)
            s.texture[v * 64 + u] = static_cast<uint8_t>((u ^ v) * 4 + 3);
    bench_use_texture(s.texture.data(), 6);
    s.wall = {0, -1, 1.0f, 0.3f, 1.0f, 0, 0, MATERIAL_TEXTURED | MATERIAL_DRAWN};

    s.room = make_room(8);
    s.eye.resize(s.room.world.size());
    s.projected.resize(s.room.world.size());
    s.edge_slots.resize(s.room.edge_count);
    s.view = mat34_identity;
    mat34_rotate_xyz(s.view, {0.15f, 0.6f, 0});
    mat34_translate(s.view, {0.5f, -0.3f, 0.4f});
    s.lights[0] = {LIGHT_POINT, 8, {1, 0.5f, 2}, {0, 0, 0}};
    s.lights[1] = {LIGHT_POINT, 5, {-2, 1, 5}, {0, 0, 0}};
}

void draw_frame(frame_state& s)
{
    raster_begin_frame();
    lights_set_current(2, s.lights);
    proj_cache_reset();
    for (size_t i = 0; i < s.room.world.size(); ++i) {
        mat34_transform_point(s.eye[i], s.room.world[i], s.view);
        // The projected and edge slots are cleared each frame, so no pointer from the previous
        // frame is carried into this one.
        s.projected[i] = nullptr;
    }
    std::fill(s.edge_slots.begin(), s.edge_slots.end(), nullptr);
    clip_vertex verts[4];
    for (const room_polygon& p : s.room.polygons) {
        vec3 n;
        mat34_rotate_vector(n, p.normal, s.view);
        const vec3& a = s.eye[p.v[0]];
        // The eye sits at the origin of view space, so d is negative when the inward normal faces
        // it: a wall 4 units straight ahead gives -4. The small margin also drops walls seen
        // edge-on.
        float d = n.x * a.x + n.y * a.y + n.z * a.z;
        if (d > -0.0001f)
            continue;  // faces away
        vec3 u, v;
        mat34_rotate_vector(u, p.tex_u, s.view);
        mat34_rotate_vector(v, p.tex_v, s.view);
        // The view's translation row is where the world origin lands in view space, which keeps
        // the texture fixed to the room as the view changes.
        const vec3 origin{s.view.m[3][0], s.view.m[3][1], s.view.m[3][2]};
        for (int k = 0; k < 4; ++k) {
            int vi = p.v[k];
            verts[k] = {&s.eye[vi].x, &s.projected[vi], &s.edge_slots[p.edge[k]]};
        }
        bsp_emit_polygon(4, verts, n, d, a, origin, u, v, &s.wall);
    }
    spanbuf_flush();
}

// Averages 2,000 fills of a buffer of its own. The two benchmark calls make each fill count as
// observed, so the compiler can't drop it.
double memset_seconds(size_t bytes)
{
    std::vector<uint8_t> buffer(bytes);
    const int rounds = 2000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memset(buffer.data(), i & 255, bytes);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_SpanBufferRoom(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    int bpp = static_cast<int>(state.range(2));
    frame_state s;
    setup(s, width, height, bpp);
    double memset_time = memset_seconds(s.pixels.size());
    auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        draw_frame(s);
        benchmark::DoNotOptimize(s.pixels.data());
        ++frames;
    }
    double frame_time =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["memset_ratio"] = frame_time / memset_time;
    // The statistics are read once after the loop, not summed by this function over the frames.
    state.counters["surfaces"] = spanbuf_get_stats().surfaces;
    state.counters["spans"] = spanbuf_get_stats().spans;
    if (spanbuf_get_stats().spans == 0)
        state.SkipWithError("the room drew no spans");
    zbuffer_free();
    // The pixels belong to the local frame_state, so the target is withdrawn before they are
    // destroyed.
    render_set_target(nullptr);
}

void BM_Memset(benchmark::State& state)
{
    // Takes the same width, height and bytes per pixel as the room benchmark, so its rows can be
    // set side by side: 64,000 and 614,400 bytes.
    std::vector<uint8_t> buffer(static_cast<size_t>(state.range(0)) * state.range(1) * state.range(2));
    int i = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), ++i & 255, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SpanBufferRoom)->Args({320, 200, 1})->Args({640, 480, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memset)->Args({320, 200, 1})->Args({640, 480, 2})->Unit(benchmark::kMicrosecond);
