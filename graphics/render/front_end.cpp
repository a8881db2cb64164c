// Render front end.

#include "graphics/render/front_end.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/models/material.h"
#include "graphics/models/model.h"
#include "graphics/models/models_state.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/render/frustum.h"
#include "graphics/render/lights.h"
#include "graphics/render/texture_ref.h"
#include "graphics/render/render_state.h"
#include "graphics/video/vidsys.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

namespace {

// Rows are packed at the current view width, not at the screen width or the frame pitch, so the
// contents make sense for one view size only.
std::vector<uint16_t> zbuffer;
int zbuffer_width, zbuffer_height;  // the view size the contents belong to

// project_vertex hands out pointers into this array; they stay meaningful only until
// proj_cache_reset lets the slots be reused.
projected_vertex proj_cache[MAX_PROJECTED_VERTS];
int proj_count;
int32_t shade_cache[MAX_VERTEX_SHADES];
int shade_count;

render_drop_counts front_end_drops;

raster_texture current_texture() { return render_texture_of(models.current_material.texture); }

// Coordinates are in sixteenths of a pixel, so -8 is half a pixel before the centre of pixel 0.
// The negated comparison also sends a NaN to the lower bound, where the integer conversion would
// otherwise be undefined.
int32_t clamp_fixed(float v, int32_t hi)
{
    if (!(v > -8.0f))
        return -8;
    if (v > static_cast<float>(hi))
        return hi;
    return static_cast<int32_t>(v);
}

// Polygons that share a vertex share its cache slot and so its projection. The cache may be null,
// which projects anew each time; a failed projection is not stored.
projected_vertex* cached_projection(const float* pos, projected_vertex** cache)
{
    if (cache && *cache)
        return *cache;
    projected_vertex* p = project_vertex({pos[0], pos[1], pos[2]});
    if (p && cache)
        *cache = p;
    return p;
}

}  // namespace

// The description is copied, but the pixels it points to must outlive its use. Null goes back to
// the video system's own target. An override should be set before zbuffer_alloc, which takes its
// size from it.
void render_set_target(const render_target* target)
{
    render.target_overridden = target != nullptr;
    if (target)
        render.target_override = *target;
}

void render_target_get(uint8_t** draw, int* pitch, int* width, int* height, int* bytes_per_pixel)
{
    if (render.target_overridden) {
        *draw = render.target_override.draw;
        *pitch = render.target_override.pitch;
        *width = render.target_override.width;
        *height = render.target_override.height;
        *bytes_per_pixel = render.target_override.bytes_per_pixel;
        return;
    }
    *draw = vidsys_get_draw_pointer();
    *pitch = vidman_bytes_per_line();
    *width = vidsys_get_view_width();
    *height = vidsys_get_view_height();
    *bytes_per_pixel = vidman_bytes_per_pixel();
}

void viewport_setup()
{
    raster_view_desc& v = raster.view;
    int w, h;
    render_target_get(&v.frame, &v.pitch, &w, &h, &v.bytes_per_pixel);
    // The row tables, the light grid and the z-buffer bound the view.
    if (h > MAX_VIEW_ROWS)
        h = MAX_VIEW_ROWS;
    if (w > MAX_VIEW_COLUMNS)
        w = MAX_VIEW_COLUMNS;
    // A z-buffer too small for the view, or a missing frame pointer, shrinks the view to nothing,
    // so raster_begin_frame sets up no rows.
    if (static_cast<size_t>(w) * static_cast<size_t>(h) > zbuffer.size() || !v.frame) {
        w = 0;
        h = 0;
    }
    v.width = w < 0 ? 0 : w;
    v.height = h < 0 ? 0 : h;
    v.hicolor = v.bytes_per_pixel != 1;

    float f = render.frustum.focal_factor;
    // At 640 by 480 with a focal factor of 1 the scales are 320 and -320, so both axes match on a
    // 4:3 view; the minus sign is there because eye y points up while rows count down.
    v.x_scale = 0.5f * v.width * f;
    v.y_scale = -f * v.height / 1.5f;
    // Pixel centres lie on whole numbers, so the middle of 640 columns is 319.5.
    v.x_centre = (v.width - 1) / 2.0f;
    v.y_centre = (v.height - 1) / 2.0f;
    // The right limit is half a pixel past the last centre: 640 columns give 639.5 * 16 = 10232,
    // the counterpart of the -8 in clamp_fixed.
    v.sx_max = static_cast<int32_t>(std::lround((v.width - 0.5) * 16));
    v.sy_max = static_cast<int32_t>(std::lround((v.height - 0.5) * 16));
    v.shade8 = platform_common.shade_table;
    v.shade16 = platform_common.shade_table16;

    // Nothing stale may hide a model after the view changed size.
    if (v.width != zbuffer_width || v.height != zbuffer_height) {
        std::fill(zbuffer.begin(), zbuffer.end(), 0);
        zbuffer_width = v.width;
        zbuffer_height = v.height;
    }
}

// The row tables are rebuilt every frame, as the draw pointer, pitch and view size are fetched
// anew by viewport_setup, which must therefore run first.
void raster_begin_frame()
{
    viewport_setup();
    raster_view_desc& v = raster.view;
    for (int y = 0; y < v.height; ++y) {
        // The signed product lets a negative pitch step upwards through memory.
        v.rows[y] = v.frame + static_cast<ptrdiff_t>(y) * v.pitch;
        v.zrows[y] = zbuffer.data() + static_cast<size_t>(y) * v.width;
    }
    spanbuf_begin_frame();
    render.translucent_count = 0;
    front_end_drops = {};
}

// Sized for the whole screen or the override target, so that a smaller view fits without a new
// allocation. Negative sizes count as zero.
void zbuffer_alloc()
{
    int w, h;
    if (render.target_overridden) {
        w = render.target_override.width;
        h = render.target_override.height;
    } else {
        w = vidman_screen_width();
        h = vidman_screen_height();
    }
    zbuffer.assign(static_cast<size_t>(w < 0 ? 0 : w) * static_cast<size_t>(h < 0 ? 0 : h), 0);
    // A remembered size of zero makes the next viewport_setup with a visible view take it as
    // changed and clear the buffer.
    zbuffer_width = zbuffer_height = 0;

    pixel_layout layout{
        platform_common.vidman_mode_info.red_shift,  platform_common.vidman_mode_info.green_shift,
        platform_common.vidman_mode_info.blue_shift, platform_common.vidman_mode_info.red_mask,
        platform_common.vidman_mode_info.green_mask, platform_common.vidman_mode_info.blue_mask};
    bool hicolor = render.target_overridden ? render.target_override.bytes_per_pixel != 1
                                            : vidman_bytes_per_pixel() == 2;
    translucent_tables_build(&platform_common.game_palette[0][0], hicolor ? &layout : nullptr);
}

void zbuffer_free()
{
    zbuffer.clear();
    // clear alone would keep the capacity; this asks for the memory itself to be released.
    zbuffer.shrink_to_fit();
    zbuffer_width = zbuffer_height = 0;
}

uint16_t* zbuffer_data() { return zbuffer.data(); }

// Only the counts go back to zero. A projected or shade pointer kept from before would then refer
// to a slot that another vertex overwrites.
void proj_cache_reset()
{
    proj_count = 0;
    shade_count = 0;
}

// The point must lie in front of the eye, because its depth is divided by. With a scale of 320 and
// a centre of 319.5, x = 1 at z = 4 lands at 80 + 319.5 = 399.5, stored as 6392.
projected_vertex* project_vertex(const vec3& e)
{
    if (proj_count >= MAX_PROJECTED_VERTS) {
        ++front_end_drops.projections;
        return nullptr;
    }
    const raster_view_desc& v = raster.view;
    projected_vertex* p = &proj_cache[proj_count++];
    p->z = e.z;
    p->inv_z = 1.0f / e.z;
    float sx = std::nearbyint((e.x * p->inv_z * v.x_scale + v.x_centre) * 16.0f);
    float sy = std::nearbyint((e.y * p->inv_z * v.y_scale + v.y_centre) * 16.0f);
    p->sx = clamp_fixed(sx, v.sx_max);
    p->sy = clamp_fixed(sy, v.sy_max);
    return p;
}

// Reverses project_vertex for unrounded pixel positions: column 399.5 with inv_z 0.25 gives 80 /
// 320 * 4 = 1 again. inv_z must not be zero.
void screen_to_eye(float out[3], float screen_x, float screen_y, float inv_z)
{
    const raster_view_desc& v = raster.view;
    float z = 1.0f / inv_z;
    out[0] = ((screen_x - v.x_centre) / v.x_scale) * z;
    out[1] = ((screen_y - v.y_centre) / v.y_scale) * z;
    out[2] = z;
}

void draw_triangle(const bone_corner* corners[3])
{
    raster_triangle t{};
    bool textured = models.current_material.textured != 0;
    if (textured)
        t.texture = current_texture();
    else
        t.colour = static_cast<uint8_t>(models.current_material.colour);
    if (textured && !t.texture.pixels)
        return;
    float size = static_cast<float>(t.texture.size);
    // The flat normal comes from the shared polygon state, which the caller has to set before each
    // triangle that is not smoothly shaded.
    vec3 polygon_normal{raster.polygon.normal[0], raster.polygon.normal[1], raster.polygon.normal[2]};
    for (int i = 0; i < 3; ++i) {
        const bone_corner* c = corners[i];
        skinned_vertex* sv = c->vertex;
        projected_vertex* p = sv->projected;
        if (!p) {
            p = project_vertex(sv->eye);
            if (!p)
                return;
            // Kept in the vertex so that neighbouring triangles reuse it and take no further cache
            // slots.
            sv->projected = p;
        }
        // u, v and shade are written into the shared projection and replaced by the next triangle
        // using this vertex, so the triangle has to be rasterised before then. With a 256 texel
        // texture, 0.5 becomes 127.5.
        p->u = size * c->u - 0.5f;
        p->v = size * c->v - 0.5f;
        if (models.current_material.smooth && sv->normal) {
            vertex_normal* n = sv->normal;
            // A normal is lit once, at the position of the first corner that needs it, and the
            // result is shared through the pointer until the shade cache is reset.
            if (!n->shade) {
                if (shade_count >= MAX_VERTEX_SHADES) {
                    ++front_end_drops.vertex_shades;
                    return;
                }
                shade_cache[shade_count] =
                    light_shade_at_point(sv->eye, n->eye, models.current_material.ambient,
                                         models.current_material.diffuse)
                    << 8;
                n->shade = &shade_cache[shade_count++];
            }
            p->shade = *n->shade;
        } else {
            // Flat shading reuses the polygon normal but lights each corner at its own position.
            // It is not cached, since the next polygon has another normal. The shift leaves eight
            // fraction bits: 20 becomes 5120.
            p->shade = light_shade_at_point(sv->eye, polygon_normal, models.current_material.ambient,
                                            models.current_material.diffuse)
                       << 8;
        }
        t.v[i] = p;
    }
    if (textured)
        raster_textured_triangle(t);
    else
        raster_shaded_triangle(t);
}

void draw_polygon(int count, clip_vertex* vertices)
{
    if (count > MAX_SPAN_POLY_VERTS) {
        ++front_end_drops.polygons;
        return;
    }
    span_polygon poly;
    poly.count = count;
    bool textured = models.current_material.textured != 0;
    if (textured)
        poly.texture = current_texture();
    else
        poly.colour = static_cast<uint8_t>(models.current_material.colour);
    span_edge_slot* slots[MAX_SPAN_POLY_VERTS];
    for (int i = 0; i < count; ++i) {
        projected_vertex* p = cached_projection(vertices[i].pos, vertices[i].cache);
        // A single missing projection drops the whole polygon, because leaving out a corner would
        // change its outline.
        if (!p) {
            ++front_end_drops.polygons;
            return;
        }
        poly.v[i] = p;
        slots[i] = static_cast<span_edge_slot*>(vertices[i].tag);
    }
    const polygon_state& ps = raster.polygon;
    const float* e = vertices[0].pos;
    // Only the first corner gets texture coordinates here: its offset from the texture origin is
    // projected on both axes and scaled by 256, so 0.5 along tex_u gives 127.5.
    float d[3] = {e[0] - ps.tex_origin[0], e[1] - ps.tex_origin[1], e[2] - ps.tex_origin[2]};
    poly.v[0]->u = 256.0f * (d[0] * ps.tex_u[0] + d[1] * ps.tex_u[1] + d[2] * ps.tex_u[2]) - 0.5f;
    poly.v[0]->v = 256.0f * (d[0] * ps.tex_v[0] + d[1] * ps.tex_v[1] + d[2] * ps.tex_v[2]) - 0.5f;
    if (textured && poly.texture.pixels)
        spanbuf_add_polygon(poly, slots);
}

// Reads exactly three vertices. The queue slot is claimed only after all three are projected, so a
// failure leaves no half-filled entry behind.
void translucent_queue_add(clip_vertex* vertices)
{
    if (render.translucent_count >= MAX_TRANSLUCENT) {
        ++front_end_drops.translucent;
        return;
    }
    projected_vertex* p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = cached_projection(vertices[i].pos, vertices[i].cache);
        if (!p[i]) {
            ++front_end_drops.translucent;
            return;
        }
    }
    render_state::translucent_entry& e = render.translucent_queue[render.translucent_count++];
    for (int i = 0; i < 3; ++i) {
        // Copied by value because the projection cache is reset for every room and skinned model
        // before the queue is drawn. The triangle points into its own entry, so entries must not
        // be moved or copied elsewhere.
        e.v[i] = *p[i];
        e.triangle.v[i] = &e.v[i];
    }
}

// Each mesh is walked front to back, so going through the queue backwards draws its farther
// triangles first, as blending requires. The count is left alone until raster_begin_frame, so it
// can still be read after the flush.
void translucent_flush()
{
    for (int i = render.translucent_count - 1; i >= 0; --i)
        translucent_triangle_draw(render.translucent_queue[i].triangle);
}

int translucent_queue_count() { return render.translucent_count; }

// The counts cover the time since the last raster_begin_frame, which clears them.
render_drop_counts render_drops() { return front_end_drops; }
