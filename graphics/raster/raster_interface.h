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

extern raster_view_desc raster_view;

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

// The polygon being emitted, set by the BSP walk before each polygon.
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

extern polygon_state current_polygon;

// Frames drawn since the level started (the game loop counts it, the
// front end's level start clears it); the translucent ripple reads it.
extern uint32_t render_frame_counter;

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
