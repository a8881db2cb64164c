// ROPE: a line between two points that the player can grab; it lends
// its rope record to the player's body.
#include "core/oat.h"
#include "world/actions/action.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/placement.h"
#include "world/physics/bumper_rope.h"
#include "world/game_hooks.h"
#include "world/physics/phys_object.h"
#include "world/physics/physics.h"
#include "world/physics/rope.h"
#include "core/maths.h"

namespace {

// Lets the player catch hold of a line that moves with a parent transform. rope_create reads the
// settings and keeps the line in local form; rope_tick places it again in the world and derives
// its velocity. rope_touched decides whether a touching player takes hold, and fires the enter
// actions. Letting go runs through rope_release, which calls back into rope_exit for the exit
// actions.
struct rope_object {
    object_base base;
    rope_record rope;
    vec3 local_end_a;
    vec3 local_axis;
    action_list* enter_actions;
    action_list* exit_actions;
};

// The cast holds only while base is the first member of rope_object, so that both share one
// address.
rope_object* as_rope(object_base* o) { return reinterpret_cast<rope_object*>(o); }

// The axis is only rotated and the length is left as rope_init measured it, so the transform must
// not scale: the distances along the rope need a unit axis.
void place_rope(rope_object* r)
{
    mat34_transform_point(r->rope.end_a, r->local_end_a, *r->base.parent_transform);
    mat34_rotate_vector(r->rope.axis, r->local_axis, *r->base.parent_transform);
}

void rope_destroy(object_base* o)
{
    rope_object* r = as_rope(o);
    // The player lets go of a rope that goes away.
    phys_object* player = world_player_phys();
    if (player && player->rope == &r->rope) {
        // Must come before the lists are freed, because rope_release leads to rope_exit, which
        // fires exit_actions.
        rope_release(&r->rope, player);
        world_game.player_request_mode(PHYS_MOTION_GROUND);
    }
    r->rope.destroy(&r->rope);
    action_list_free(r->enter_actions);
    action_list_free(r->exit_actions);
    r->enter_actions = r->exit_actions = nullptr;
    object_base_free(o);
}

const object_ops rope_ops = {
    .tick = rope_tick,
    .touched = rope_touched,
};

}  // namespace

object_base* rope_create(const object_placement* placement, oat_scope* scope)
{
    auto* r = static_cast<rope_object*>(object_alloc_record(sizeof(rope_object)));
    object_base_init(&r->base, scope, &rope_ops);
    r->base.destroy = rope_destroy;
    object_read_frame_tick(&r->base, scope);
    r->base.parent_transform = new mat34(mat34_identity);
    vec3 a = vadd(placement->position, *oat_value_vector(oat_need_value(scope, "ROPE_END_A")));
    vec3 b = vadd(placement->position, *oat_value_vector(oat_need_value(scope, "ROPE_END_B")));
    float across = oat_need_real(scope, "ROPE_ACROSS_DAMPENING");
    float along = oat_need_real(scope, "ROPE_ALONG_DAMPENING");
    int no_gravity = oat_need_bool(scope, "ROPE_NO_GRAVITY");
    int vertical = oat_need_bool(scope, "ROPE_VERTICLE");
    float capture = oat_need_real(scope, "ROPE_CAPTURE_RADIUS");
    float orbit = oat_need_real(scope, "ROPE_ORBIT_RADIUS");
    // Orbit comes before capture and along before across, unlike the reads above; the types match,
    // so a swap would compile unnoticed.
    rope_init(&r->rope, &r->base, a, b, orbit, capture, vertical, no_gravity, along, across);
    // The world values serve as local ones because the parent transform is still the identity
    // here.
    r->local_end_a = r->rope.end_a;
    r->local_axis = r->rope.axis;
    r->enter_actions = action_list_create(oat_get_list(scope, "ENTER_ACTIONS"));
    r->exit_actions = action_list_create(oat_get_list(scope, "EXIT_ACTIONS"));
    place_rope(r);
    object_place(&r->base, vadd(r->rope.end_a, vscale(r->rope.axis, 0.5f)));
    return &r->base;
}

void rope_tick(object_base* self, float dt)
{
    rope_object* r = as_rope(self);
    // Saved before place_rope overwrites it. An end that moves 0.1 in a dt of 0.02 gives a
    // velocity of 5; a dt of zero gives none, which avoids the division.
    vec3 old_end = r->rope.end_a;
    place_rope(r);
    r->rope.velocity = dt > 0 ? vscale(vsub(r->rope.end_a, old_end), 1.0f / dt) : vec3_zero;
    object_move(self, vadd(r->rope.end_a, vscale(r->rope.axis, 0.5f)));
}

void rope_touched(object_base* self, phys_object* body, object_base*)
{
    rope_object* r = as_rope(self);
    phys_object* player = world_player_phys();
    if (!player || body != player || body->rope)
        return;
    const rope_record& rope = r->rope;
    vec3 d = vsub(body->position, rope.end_a);
    float s = vdot(d, rope.axis);
    if (s < 0 || s > rope.length)
        return;
    vec3 off = vsub(d, vscale(rope.axis, s));
    float off_sq = vlength_sq(off);
    // The negated comparison also refuses a NaN distance.
    if (!(off_sq < rope.capture_radius * rope.capture_radius))
        return;
    // Offset times relative velocity, negative while the body closes in. The offset is not
    // normalised: 0.5 away at a closing speed of 0.6 gives -0.3 and passes both tests, while a
    // speed of 0.2 gives -0.1 and must also lie within 0.9 of the orbit radius. A body exactly on
    // the axis gives 0 and is not caught.
    float q = vdot(off, vsub(body->velocity, rope.velocity));
    if (q > -0.01f)
        return;
    if (q > -0.2f) {
        float slow_reach = 0.9f * rope.orbit_radius;
        if (!(off_sq < slow_reach * slow_reach))
            return;
    }
    // Set before the mode request and the enter actions, so what they reach finds the rope held;
    // it also makes later touches return early.
    body->rope = &r->rope;
    world_game.player_request_mode(rope.vertical ? PHYS_MOTION_ROPE_VERTICAL : PHYS_MOTION_ROPE_OTHER);
    if (r->enter_actions)
        action_list_fire(r->enter_actions);
}

void rope_exit(object_base* self, phys_object*)
{
    rope_object* r = as_rope(self);
    if (r->exit_actions)
        action_list_fire(r->exit_actions);
}
