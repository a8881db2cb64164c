// The world record and the world step: ten substeps per frame, each
// ticking the active objects, then the attacks, the player's interactions,
// the object pairs and the camera.
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/models/model.h"
#include "graphics/render/frame.h"
#include "graphics/render/render_state.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/camera.h"
#include "world/classes/light.h"
#include "world/draw/room_lights.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/physics/collide_models.h"
#include "world/physics/collide_objects.h"
#include "world/physics/phys_object.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/zones/zone_classes.h"

namespace {

constexpr float MAX_FRAME_DT = 0.2f;
constexpr float BIONIC_RECOVERY = 0.75f;  // seconds back to full speed
// At the top of the ramp, frame time is divided by 1 + 9 = 10.
constexpr float BIONIC_SLOWDOWN = 9.0f;

object_base* player_object_base()
{
    return world.current_player ? player_as_object(world.current_player) : nullptr;
}

}  // namespace

void world_reset()
{
    world.substep_dt = 0.0033333334f;
    world.frame_dt = 0.033333335f;
    world.substep_count = 0;
    world.substep_phase = 0;
    camera_follow_reset();
    // An eye matrix that cannot be inverted falls back to the identity. The renderer then gets the
    // same matrix, so both copies agree.
    if (!mat34_invert(world.camera_to_world, render.eye_matrix))
        world.camera_to_world = mat34_identity;
    render.camera_to_world = world.camera_to_world;
    fov_wobble_reset();
    ramp_set(&world.bionic_ramp, 0.0f);
}

void world_state_reset()
{
    // The lists must go before the record is overwritten, since the assignment would lose their
    // heads.
    list_free(&world.objects);
    list_free(&world.edit_objects);
    list_free(&world.objects_in_creation);
    world = world_record{};
    level_state = level_record{};
    active_objects = active_objects_record{};
    flag_zone_reset();
    world_clear();
}

void world_clear()
{
    world_reset();
    list_free(&world.objects);
    list_free(&world.edit_objects);
    active_list_clear();
    collide_models_reset();
    fov_wobble_reset();
    world_render_hooks_install();
}

void world_render_hooks_install()
{
    // The lambdas turn the renderer's portal_room into the world's room through room_of. The
    // camera room is a query, so each call reads the current world.camera_room.
    render_set_drawn_room_hooks(world_clear_rendered_rooms,
                                [](portal_room* r) { world_add_rendered_room(room_of(r)); });
    render_set_light_selector([](portal_room* r) { lights_select_for_room(room_of(r)); });
    render_set_camera_room_query([]() -> portal_room* { return world.camera_room; });
    model_comment_reader = mesh_apply_comments;
}

void world_render_hooks_remove()
{
    render_set_drawn_room_hooks(nullptr, nullptr);
    render_set_light_selector(nullptr);
    render_set_camera_room_query(nullptr);
    model_comment_reader = nullptr;
}

void world_clear_rendered_rooms() { world.rendered_room_count = 0; }

void world_add_rendered_room(room* r)
{
    if (!r) {
        world_clear_rendered_rooms();
        return;
    }
    if (world.rendered_room_count < MAX_RENDERED_ROOMS)
        world.rendered_rooms[world.rendered_room_count++] = r;
}

// Duplicates are not filtered: a room linked through two sides is listed twice.
void world_seed_rendered_rooms(room* r)
{
    world.rendered_room_count = 0;
    if (!r)
        return;
    world_add_rendered_room(r);
    for (portal_room* neighbour : r->links)
        if (neighbour)
            world_add_rendered_room(room_of(neighbour));
}

void world_step(float dt)
{
    world.frame_dt = dt;
    world.substep_dt = dt * 0.1f;
    // Activation runs once per frame, before the substeps that walk the active list. A dt of 0.02
    // then gives ten substeps of 0.002.
    objects_activate();
    world.substep_phase = 0.0f;
    world_substep(world.substep_dt);
    for (int i = 1; i < WORLD_SUBSTEPS; ++i) {
        world.substep_phase += 0.1f;
        world_substep(world.substep_dt);
    }
}

void world_substep(float dt)
{
    tick_objects(dt);
    world_game.attack_update(dt);
    world_player_interactions(dt);
    world_object_pairs(dt);
    camera_follow(dt);
    world.substep_count += 1;
}

// Walks by index and reads the count afresh each time, because ticks can change the active list;
// null entries are skipped.
void tick_objects(float dt)
{
    for (int i = 0; i < active_objects.active_count; ++i) {
        object_base* object = active_objects.active[i];
        if (!object)
            continue;
        world.current_object = object;
        object->ops->tick(object, dt);
        world.current_object = nullptr;
        // The tick may have destroyed or disabled the object itself.
        if (active_objects.active[i] != object)
            continue;
        // A lifetime of 0 means no limit. With 0.005 left and a dt of 0.002, the third tick takes
        // it below zero and destroys the object.
        if (object->lifetime != 0.0f) {
            object->lifetime -= dt;
            if (object->lifetime <= 0.0f) {
                object_destroy(object);
                continue;
            }
        }
        // Only a health of exactly 0 triggers death. It is set to -1 before object_die, so the
        // next substep does not make the object die again.
        if (object->object_health == 0.0f) {
            object->object_health = -1.0f;
            object_die(object);
        }
    }
}

void world_player_interactions(float dt)
{
    if (!world.current_player)
        return;
    phys_object* player_phys = world_game.player_get_phys(world.current_player);
    // Without COLLIDE_WITH_OBJ on the player's physics, the whole pass is skipped, pickups
    // included.
    if (!player_phys || !(player_phys->flags & COLLIDE_WITH_OBJ))
        return;
    object_base* player = player_object_base();
    for (int i = 0; i < active_objects.active_count; ++i) {
        object_base* object = active_objects.active[i];
        if (!object || object == player || !object->ops->interact_with_player)
            continue;
        // A pickup goes to the player's own receive operation.
        void* result = object->ops->interact_with_player(object, player_phys, world.current_player);
        if (result && player && player->ops->receive)
            player->ops->receive(player, result);
    }
}

// First gathers the objects with COLLIDE_WITH_OBJ, then visits each active object as a. An object
// with COLLIDE_WITH_OTHER calls the touched operation of every other object; one without it only
// collides with later members.
void world_object_pairs(float dt)
{
    // The active indices of the objects that take part in pair collisions,
    // with each one's object and physics as the pass starts.
    struct pair_member {
        object_base* object;
        phys_object* phys;
        bool has_body;  // find_contacts: pairs with it always go to the full test
    };
    // Being static, the arrays keep old contents between calls; only the first member_count
    // entries belong to this pass.
    static int pair_members[MAX_ACTIVE_OBJECTS];
    static pair_member members[MAX_ACTIVE_OBJECTS];
    int member_count = 0;
    for (int i = 0; i < active_objects.active_count; ++i) {
        object_base* object = active_objects.active[i];
        if (!object || !object->ops->get_phys)
            continue;
        phys_object* p = object->ops->get_phys(object);
        // Reset for every object with physics, including those that take no part in pairs.
        p->touched_count = 0;
        if (p->flags & COLLIDE_WITH_OBJ) {
            members[member_count] = {object, p, object->ops->find_contacts != nullptr};
            pair_members[member_count++] = i;
        }
    }
    int first_member = 0;
    for (int i = 0; i < active_objects.active_count; ++i) {
        // Member indices ascend, so this cursor only moves forward and each pair is tried once.
        // With members at 2, 5 and 9, i = 5 leaves only 9 to test.
        while (first_member < member_count && pair_members[first_member] <= i)
            ++first_member;
        object_base* a = active_objects.active[i];
        if (!a || !a->ops->get_phys)
            continue;
        phys_object* pa = a->ops->get_phys(a);
        if (!(pa->flags & (COLLIDE_WITH_OBJ | COLLIDE_WITH_OTHER)))
            continue;
        if (!(pa->flags & COLLIDE_WITH_OTHER)) {
            // Only pairs: the later members, as they stand now (a touched
            // operation earlier in the pass may have removed some).
            const bool a_has_body = a->ops->find_contacts != nullptr;
            for (int k = first_member; k < member_count; ++k) {
                // Read again from the active list. The physics stored at the start is used only if
                // the slot still holds the same object.
                object_base* b = active_objects.active[pair_members[k]];
                // Two spheres without bodies that do not meet: nothing to do.
                if (b == members[k].object && !a_has_body && !members[k].has_body &&
                    spheres_apart(pa, members[k].phys))
                    continue;
                if (!b || !b->ops->get_phys)
                    continue;
                phys_object* pb = b->ops->get_phys(b);
                if (pb->flags & COLLIDE_WITH_OBJ)
                    objects_collide_pair(a, b, pa, pb, dt);
            }
            continue;
        }
        for (int j = 0; j < active_objects.active_count; ++j) {
            if (j == i)
                continue;
            object_base* b = active_objects.active[j];
            if (b && b->ops->touched)
                b->ops->touched(b, pa, a);
            // The touched operation may have removed either object.
            b = active_objects.active[j];
            // Once a has left its slot, pa can no longer be relied on, so the rest of its partners
            // are dropped.
            if (active_objects.active[i] != a)
                break;
            // touched is called in both directions, but the collision only for j > i, so that a
            // pair is not resolved twice.
            if (j > i && (pa->flags & COLLIDE_WITH_OBJ) && b && b->ops->get_phys) {
                phys_object* pb = b->ops->get_phys(b);
                if (pb->flags & COLLIDE_WITH_OBJ)
                    objects_collide_pair(a, b, pa, pb, dt);
            }
        }
    }
}

// Applies the cheats to the measured time, then limits it by how close the fastest active object
// is to its own max_speed.
float world_frame_dt(float measured)
{
    float r = measured;
    if (world.cheat_speed)
        r = measured * 2.0f;
    if (world.cheat_bionic) {
        if (world_game.player_move_phase() == 1)
            ramp_set(&world.bionic_ramp, 1.0f);
        else if (world.bionic_ramp.target != 0.0f)
            ramp_to(&world.bionic_ramp, 0.0f, BIONIC_RECOVERY);
        // Advances by measured time rather than the slowed time, so the slowdown does not stretch
        // its own recovery.
        ramp_advance(&world.bionic_ramp, measured);
        r = r / (1.0f + BIONIC_SLOWDOWN * world.bionic_ramp.current);
    }
    float f = 0.0f;
    for (int i = 0; i < active_objects.active_count; ++i) {
        object_base* object = active_objects.active[i];
        if (!object || !object->ops->get_phys)
            continue;
        const phys_object* p = object->ops->get_phys(object);
        f = std::max(f, vec3_length(p->velocity) / p->max_speed);
    }
    // The added 0.1 keeps the divisor above zero. At rest f is 0.1 and the limit of 1 s is cut to
    // 0.2; at half of max_speed f is 0.6 and the limit about 0.167; from nine tenths upward it is
    // 0.1.
    f = std::clamp(f + 0.1f, 0.0f, 1.0f);
    float limit = 1.0f / (10.0f * f);
    if (limit > MAX_FRAME_DT)
        limit = MAX_FRAME_DT;
    // The limit is never below 0.1, so it cannot conflict with this minimum.
    if (r < WORLD_MIN_FRAME_DT)
        return WORLD_MIN_FRAME_DT;
    if (r > limit)
        return limit;
    return r;
}

void draw_objects()
{
    for (int i = 0; i < active_objects.active_count; ++i) {
        object_base* object = active_objects.active[i];
        if (!object || !object->ops->draw)
            continue;
        // Set only around the call, so that world.current_object is null between objects.
        world.current_object = object;
        object->ops->draw(object);
        world.current_object = nullptr;
    }
}
