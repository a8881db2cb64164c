// The one interface between the renderer's front end (graphics/render:
// frame, portals, BSP walk, lights, projection) and its drawing back end
// (graphics/raster: span buffer, span loops, light grid, triangle
// rasterizers, translucency, clipping). The front end fills the view
// description and the current polygon state and hands over projected
// vertices; the back end puts pixels on the page and into the z-buffer.
#pragma once

#include <cstdint>

// Depth scale: the z-buffer holds the upper 16 bits of
// round(RASTER_Z_SCALE / z); larger is nearer.
inline constexpr double RASTER_Z_SCALE = 238435456.0;

// Rows of the row tables, the span buffer's scanlines and the light grid.
inline constexpr int MAX_VIEW_ROWS = 600;
// Widest view the light grid covers (128 grid columns of 8 pixels).
inline constexpr int MAX_VIEW_COLUMNS = 1016;

// Vertices of one span polygon.
inline constexpr int MAX_SPAN_POLY_VERTS = 80;

// A vertex projected to the screen: 28.4 fixed point, x right, y down,
// pixel centres at whole values.
struct projected_vertex {
    int32_t sx;
    int32_t sy;
    float z;
    float inv_z;
    float u;  // texels, set by the submitter just before use
    float v;
    int32_t shade;  // darkness in 16.16 (the light shade << 8)
};

// A texture as the loops see it: 8-bit texels, square, followed by its
// mip chain largest first.
struct raster_texture {
    const uint8_t* pixels = nullptr;
    int size = 0;         // texels per side, a power of two
    uint32_t header = 0;  // low 5 bits: log2(size)
    uint32_t flags = 0;   // bit 0: texel 255 is a colour key
};

inline constexpr uint32_t RASTER_TEXTURE_KEYED = 1;

// Input of the z-buffered triangle rasterizers and the translucent pass.
struct raster_triangle {
    projected_vertex* v[3];
    uint8_t colour;
    raster_texture texture;
};

struct span_edge;

// Input of spanbuf_add_polygon: the projected vertices in the order in
// which downward edges lie on the polygon's left on screen, that is
// counter-clockwise as the eye sees the polygon (its right-hand normal
// points away from the eye). Triangles for the rasterizers run the same way.
struct span_polygon {
    int32_t count;
    projected_vertex* v[MAX_SPAN_POLY_VERTS];
    uint8_t colour;
    raster_texture texture;
};

// Shared-edge slot of a mesh edge: holds the span edge made for it this
// frame so that the neighbouring polygon reuses it (null: none yet).
using span_edge_slot = span_edge*;

// The view description: where and how the frame is drawn. The front end
// rebuilds it at every frame start; the back end only reads it.
struct raster_view_desc {
    uint8_t* frame = nullptr;  // view origin in the locked page
    int pitch = 0;             // bytes per line of the page
    int width = 0;             // view size in pixels
    int height = 0;
    int bytes_per_pixel = 1;
    bool hicolor = false;  // 16-bit pixel loops

    // Projection: X = x_scale * x / z + x_centre, Y likewise.
    float x_scale = 0, y_scale = 0, x_centre = 0, y_centre = 0;
    int32_t sx_max = 0, sy_max = 0;  // 28.4 upper bounds (the lower is -8)

    uint8_t* rows[MAX_VIEW_ROWS] = {};    // frame buffer row addresses
    uint16_t* zrows[MAX_VIEW_ROWS] = {};  // z-buffer row addresses

    const uint8_t* shade8 = nullptr;    // 8-bit shade table (colour * 256 + darkness)
    const uint16_t* shade16 = nullptr;  // 16-bit shade table
};

// Light snapshot of one room light, eye space (see the light code).
struct room_light {
    int type;
    float intensity;
    float pos[3];
    float dir[3];
};

inline constexpr int MAX_ROOM_LIGHTS = 8;

// The lights that can reach one span-buffer surface, with the per-polygon
// factors already multiplied in.
struct polygon_lights {
    int count;
    struct entry {
        const room_light* light;
        float factor;
    } entries[MAX_ROOM_LIGHTS];
    float normal[3];
    float ambient;
    float diffuse_scale;  // material diffuse * 0.05
};

// The polygon being emitted.
struct polygon_state {
    float normal[3];      // eye space, towards the eye
    float dist;           // normal . P for every point of the plane
    float point[3];       // a point of the plane
    float tex_origin[3];  // texture origin O and axes U, V (eye space)
    float tex_u[3];
    float tex_v[3];
    float ambient;  // the material's lighting values
    float diffuse;
};

// The back end's state that the front end fills.
struct raster_state {
    // Rebuilt by the front end at every frame start; the back end only
    // reads it.
    raster_view_desc view;
    // Set by the BSP walk before each polygon.
    polygon_state polygon = {};
    // Frames drawn since the level started (the game loop counts it, the
    // front end's level start clears it); the translucent ripple reads it.
    uint32_t frame_counter = 0;
};
extern raster_state raster;

// Every field back to its start value.
void raster_state_reset();

// Clipping: a plane in eye space; a point p is inside when n . p >= d.
struct clip_plane {
    float n[3];
    float d;
};

// Sutherland-Hodgman clipping, the one algorithm behind every clipper of the
// renderer (positions, skinned corners, portals): the polygon is clipped
// against each plane in turn through two alternating buffers of max_count
// vertices, the last pass writing to output. side(plane, v) is n . p of a
// vertex; split(a, b, t, a_inside, out) makes the vertex a + t (b - a) on
// the plane, or returns false when the caller's pool of new vertices is
// full. Returns the vertices left (fewer than 3: nothing is left), or -1
// when a buffer or the pool would overflow.
template <typename Vertex, typename Side, typename Split>
int clip_against_plane(const Vertex* in, int count, Vertex* out, int max_count, const clip_plane& plane, Side side,
                       Split split)
{
    int n = 0;
    float first = side(plane, in[0]);
    float sa = first;
    for (int i = 0; i < count; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[i + 1 == count ? 0 : i + 1];
        float sb = i + 1 == count ? first : side(plane, b);
        bool a_inside = sa >= plane.d, b_inside = sb >= plane.d;
        if (a_inside) {
            if (n >= max_count)
                return -1;
            out[n++] = a;
        }
        if (a_inside != b_inside) {
            if (n >= max_count || !split(a, b, (plane.d - sa) / (sb - sa), a_inside, out[n]))
                return -1;
            ++n;
        }
        sa = sb;
    }
    return n;
}

template <typename Vertex, typename Side, typename Split>
int clip_against_planes(const Vertex* in, int count, Vertex* const buffers[2], Vertex* output, int max_count,
                        int plane_count, const clip_plane* planes, Side side, Split split)
{
    if (count < 3)
        return 0;
    if (count > max_count)
        return -1;
    if (plane_count <= 0) {
        for (int i = 0; i < count; ++i)
            output[i] = in[i];
        return count;
    }
    const Vertex* current = in;
    for (int p = 0; p < plane_count; ++p) {
        Vertex* out = p + 1 == plane_count ? output : buffers[p & 1];
        count = clip_against_plane(current, count, out, max_count, planes[p], side, split);
        if (count < 3)
            return count < 0 ? -1 : 0;
        current = out;
    }
    return count;
}

// Front-end services the back end calls: the front end installs them
// (render_install_raster_hooks) before it draws. Until then the record
// holds the back end's own stand-ins: a surface gets no lights, every
// light-grid block is shade row 0 and every screen point maps to the eye.
struct raster_front_end_hooks {
    // The lights that can reach the polygon at point with this normal.
    void (*polygon_lights_setup)(polygon_lights* out, const float point[3], const float normal[3],
                                 float ambient, float diffuse) = nullptr;
    // Darkness (shade-table row) of an eye-space point under the lights.
    int (*block_shade)(const float point[3], const polygon_lights* lights) = nullptr;
    // The eye-space point of a screen position at 1/z.
    void (*screen_to_eye)(float out[3], float screen_x, float screen_y, float inv_z) = nullptr;
};
extern raster_front_end_hooks raster_front_end;

// The position clipper: the current clip planes applied to a polygon of
// eye positions, new vertices from a fixed pool emptied at every clip.
inline constexpr int MAX_CLIP_NEW_VERTS = 200;
inline constexpr int MAX_CLIP_POLY_VERTS = 100;

// A vertex of the position clipper: its eye position, the slot of its
// cached projection (null for vertices the clipper made) and an opaque tag
// of the caller (the BSP walk passes the edge the vertex starts).
struct clip_vertex {
    const float* pos;
    projected_vertex** cache;
    void* tag;
};

using clip_callback = int (*)(int count, clip_vertex* vertices, void* data);

// Clips and, when at least three vertices remain, returns callback's
// result; otherwise 0. A polygon that would outgrow the buffers or the
// pool is dropped (0, counted by clip_dropped_count).
int clip_polygon(int count, const clip_vertex* vertices, clip_callback callback, void* data, int plane_count,
                 const clip_plane* planes);

int clip_dropped_count();
void clip_reset_dropped();

// The span buffer (room polygons, front to back): cleared at the frame
// start, polygons added, then swept, z-filled and drawn by the flush.
void spanbuf_begin_frame();
void spanbuf_add_polygon(const span_polygon& polygon, span_edge_slot* const* edge_refs);
void spanbuf_flush();

// What the span buffer dropped or cut this frame (the picture degrades,
// nothing else happens).
struct spanbuf_stats {
    int surfaces;
    int edges;
    int spans;
    int dropped_polygons;
    int dropped_spans;
};
spanbuf_stats spanbuf_get_stats();

// Z-buffered triangles of skinned models, textured or Gouraud-shaded;
// triangles that run clockwise on screen draw nothing.
void raster_textured_triangle(const raster_triangle& t);
void raster_shaded_triangle(const raster_triangle& t);

// Translucent triangles, drawn after all opaque geometry: each re-colours
// the pixels it covers that pass the depth test. The tables follow the
// palette and, in 16-bit modes, the channel layout: masks stored shifted
// left by 8, a pixel being ((r << rs) & rm | (g << gs) & gm | (b << bs) & bm) >> 8.
struct pixel_layout {
    int red_shift, green_shift, blue_shift;
    uint32_t red_mask, green_mask, blue_mask;
};
// palette: 256 entries of {r, g, b, 0}; layout: null in 8-bit modes.
void translucent_tables_build(const uint8_t* palette_rgbx, const pixel_layout* layout);
void translucent_triangle_draw(const raster_triangle& t);
