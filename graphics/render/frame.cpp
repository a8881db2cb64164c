// The renderer frame.

#include "graphics/render/frame.h"

#include <cmath>

#include "core/collision/collide_tris.h"
#include "core/fpu.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/material.h"
#include "graphics/models/model.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/render/render_state.h"
#include "graphics/render/frame_hooks.h"
#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/lights.h"
#include "graphics/render/portals.h"
#include "graphics/render/skinned_draw.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"
#include "graphics/render/portal_graph.h"

namespace {

portal_room* candidates[MAX_FRAME_ROOMS];
int candidate_count;
room_draw_entry entries[MAX_FRAME_ROOMS];
int entry_count;
model_instance* rigid[MAX_DRAWABLES];
int rigid_count;
model_instance* skinned[MAX_DRAWABLES];
int skinned_count;
render_frame_drops frame_drops;

// An installed selector takes over completely, including clearing the list; otherwise the list is
// rebuilt for each room with at most the default light in it.
void select_lights(portal_room* r)
{
    if (render_frame_hooks.light_selector) {
        render_frame_hooks.light_selector(r);
        return;
    }
    light_list_clear();
    if (render.default_light)
        light_list_add(render.default_light);
}

// The entry is filled in place and counted only at the end. The index stays in range because
// render_frame passes each distinct candidate once and the candidate list has the same capacity as
// entries.
void render_add_room(portal_room* r)
{
    if (!room_visible(r))
        return;
    room_draw_entry& e = entries[entry_count];
    e.rm = r;
    e.geometry = r->mesh;
    e.mesh = r->mesh ? mesh_register(&r->mesh->body, render.eye_matrix) : nullptr;
    select_lights(r);
    // Lights are copied into the entry because the shared light list is rebuilt for the next room;
    // enter_room later makes this copy current again.
    e.light_count = room_collect_lights(e.lights, light_list_head());
    ++entry_count;
    if (render_frame_hooks.drawn_add)
        render_frame_hooks.drawn_add(r);
}

// Clip planes and lights of room entry i become current.
void enter_room(int i)
{
    // Called for its side effect, the room's clip planes, which the visibility test of another
    // room has since replaced; the result is already known to be true.
    room_visible(entries[i].rm);
    lights_set_current(entries[i].light_count, entries[i].lights);
}

}  // namespace

void render_level_start()
{
    raster.frame_counter = 0;
    clump_registry_clear();
    render.eye_matrix = mat34_identity;
    // The default light is owned by the level: render_level_end frees it and nulls the pointer
    // that select_lights tests.
    render.default_light = light_node_new(LIGHT_POINT, 57.7f);
    render.default_light->world_direction = {0, 0, 1};
    render.camera.eye.z = -10000.0f;
    render.camera.angles = {0, 0, 0};
    render_view_init();
}

void render_view_init()
{
    frustum_build_base();
    frustum_use_base();
    render_init();
}

void render_init()
{
    render_install_raster_hooks();
    collide_init();
    model_cache_reset();
    texture_table_init();
    zbuffer_alloc();
    frame_pool_create();
}

void render_level_end()
{
    light_node_free(render.default_light);
    render.default_light = nullptr;
    render_shutdown();
}

void render_shutdown()
{
    anim_cache_free();
    frame_pool_free();
    zbuffer_free();
    texture_anim_free();
    model_cache_free_all();
}

void render_reset_lists()
{
    // Only the counts are cleared. The entries of the last frame stay readable until render_frame
    // starts the next one.
    rigid_count = 0;
    skinned_count = 0;
    candidate_count = 0;
    frame_drops = {};
}

void render_begin_frame() { render_reset_lists(); }

// The matrix is copied but the instance is queued by pointer, so it must stay alive until
// render_frame has run. The instance is returned whether or not it was queued; a full list shows
// only in the drop count, and an instance without a model is not queued at all.
model_instance* render_add_drawable(const mat34* matrix, void (*bone_callback)(mat34*, int, int),
                                    int callback_data, model_instance* instance)
{
    instance->callback = bone_callback;
    instance->callback_data = callback_data;
    instance->world = *matrix;
    const model* m = instance->mdl;
    if (!m)
        return instance;
    if (m->type == model_type::rigid) {
        if (rigid_count < MAX_DRAWABLES)
            rigid[rigid_count++] = instance;
        else
            ++frame_drops.drawables;
    } else if (m->type == model_type::skinned) {
        if (skinned_count < MAX_DRAWABLES)
            skinned[skinned_count++] = instance;
        else
            ++frame_drops.drawables;
    }
    return instance;
}

int render_add_visible_rooms(int count, portal_room** rooms)
{
    for (int i = 0; i < count; ++i) {
        if (candidate_count < MAX_FRAME_ROOMS)
            candidates[candidate_count++] = rooms[i];
        else
            ++frame_drops.rooms;
    }
    // This is the number offered, not the number kept; rooms past the limit are counted in
    // frame_drops.
    return count;
}

void render_view()
{
    frustum_build_base();
    frustum_use_base();
    render_frame();
}

int point_in_box(const vec3& lo, const vec3& hi, const vec3& p)
{
    return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

// The box is grown by r on each axis, which is looser than a true sphere test near edges and
// corners. With r = 1, a centre 0.9 beyond a corner on all three axes passes, although it is about
// 1.56 away.
int sphere_in_box(const vec3& lo, const vec3& hi, const vec3& c, float r)
{
    return lo.x - r <= c.x && c.x <= hi.x + r && lo.y - r <= c.y && c.y <= hi.y + r && lo.z - r <= c.z &&
           c.z <= hi.z + r;
}

// The first entry in draw order wins where boxes overlap or touch. The result is 0 both for the
// first room and for no room, so a caller that needs to know the difference must test the box
// again.
int room_index_of_point(const vec3& p)
{
    for (int i = 0; i < entry_count; ++i)
        if (point_in_box(entries[i].rm->box_min, entries[i].rm->box_max, p))
            return i;
    return 0;
}

int room_index_of_sphere(const vec3& c, float r)
{
    for (int i = 0; i < entry_count; ++i)
        if (sphere_in_box(entries[i].rm->box_min, entries[i].rm->box_max, c, r))
            return i;
    return 0;
}

void render_frame()
{
    // Must come before the room loop, because render_add_room registers meshes for this frame.
    frame_pool_reset();
    entry_count = 0;
    if (render_frame_hooks.drawn_clear)
        render_frame_hooks.drawn_clear();

    // A room that is a candidate twice is drawn once.
    for (int c = 0; c < candidate_count; ++c) {
        bool seen = false;
        for (int e = 0; e < entry_count && !seen; ++e)
            seen = entries[e].rm == candidates[c];
        // Earlier candidates are searched as well as entries, so a room already found invisible is
        // not tested a second time.
        for (int d = 0; d < c && !seen; ++d)
            seen = candidates[d] == candidates[c];
        if (!seen)
            render_add_room(candidates[c]);
    }

    for (int i = 0; i < rigid_count; ++i) {
        vec3 origin;
        // A rigid model belongs to the one room that holds its origin; if no drawn room does, it
        // falls to entry 0.
        mat34_transform_point(origin, vec3_zero, rigid[i]->world);
        rigid[i]->room_index = room_index_of_point(origin);
    }
    for (int e = 0; e < entry_count; ++e) {
        // Every rigid model is handled before any room mesh is drawn, since the mesh walk picks up
        // the grafted pieces on its way.
        enter_room(e);
        for (int i = 0; i < rigid_count; ++i)
            if (rigid[i]->room_index == e) {
                proj_cache_reset();
                rigid_model_draw(rigid[i]);
            }
    }

    // Has to precede the first mesh_draw: it sets the viewport that projection uses, starts the
    // span buffer and empties the translucent queue that the rooms then fill.
    raster_begin_frame();
    material_state_begin_span_pass();
    skinned_clipping_enable(true);

    for (int e = 0; e < entry_count; ++e) {
        enter_room(e);
        // Starting empty for each room makes the projection limit apply to one room rather than to
        // the whole frame.
        proj_cache_reset();
        mesh_draw(entries[e].mesh);
    }
    spanbuf_flush();

    // Paired with fpu_restore_control after the last skinned model; leaving the function in
    // between would keep the changed precision.
    fpu_set_single_precision();
    material_state_begin_zbuffer_pass();
    for (int i = 0; i < skinned_count; ++i) {
        model_instance* inst = skinned[i];
        const model* m = inst->mdl;
        vec3 centre;
        mat34_transform_point(centre, m->sphere_centre, inst->world);
        const float* r0 = inst->world.m[0];
        // The length of the first matrix row stands for the scale, which assumes it is the same on
        // all axes. A row of (0, 2, 0) gives 2, so a model radius of 3 becomes 6.
        float scale = std::sqrt(r0[0] * r0[0] + r0[1] * r0[1] + r0[2] * r0[2]);
        // A model in no drawn room is not drawn: it would show through
        // the first room's portals.
        float radius = m->sphere_radius * scale;
        int index = room_index_of_sphere(centre, radius);
        // The bound check covers a frame with no rooms, and the second box test tells a real hit
        // on entry 0 from the fallback. An index of -1 matches no entry in the loop below.
        bool held = index < entry_count &&
                    sphere_in_box(entries[index].rm->box_min, entries[index].rm->box_max, centre, radius);
        inst->room_index = held ? index : -1;
    }
    // Models are taken room by room because clip planes and lights are shared state that
    // enter_room switches.
    for (int e = 0; e < entry_count; ++e) {
        enter_room(e);
        for (int i = 0; i < skinned_count; ++i)
            if (skinned[i]->room_index == e) {
                proj_cache_reset();
                skinned_model_draw(skinned[i]);
            }
    }
    fpu_restore_control();

    // Blending needs the finished picture behind it, so this follows both the spans and the
    // skinned models.
    translucent_flush();
}

int render_room_entry_count() { return entry_count; }

const room_draw_entry* render_room_entries() { return entries; }

render_frame_drops render_frame_dropped() { return frame_drops; }
