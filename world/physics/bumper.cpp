// BUMPER: a collision shape that replaces the speed of a body along the
// contact normal, fires its actions and plays its sound.
#include <cstdint>

#include "core/oat.h"
#include "world/actions/action.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/placement.h"
#include "world/physics/bumper_rope.h"
#include "world/game_hooks.h"
#include "world/physics/phys_object.h"
#include "world/physics/shape.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"
#include "core/maths.h"
#include "world/world.h"
#include "world/objects/object_naming.h"

namespace {

// Sets up a bumper from its attributes, follows the motion of its centre, and on contact
// overwrites the speed a body has along the contact normal. Creation turns the parsed shape by the
// placement and keeps it relative to the parent transform. The tick turns the movement of the
// centre into a velocity, which the touch handler compares with the body's velocity, so the
// handler works with the speed found by the latest tick.
enum class bumper_mode : uint8_t { factor = 0, velocity = 1 };

struct bumper_object {
    object_base base;
    collision_shape shape;  // in the parent's frame
    float value;
    bumper_mode mode;
    vec3 last_centre;
    // Taken from the movement of the centre alone, so a shape turning about its own centre counts
    // as standing still.
    vec3 velocity;
    int sound;
    action_list* enter_actions;
};

bumper_object* as_bumper(object_base* o) { return reinterpret_cast<bumper_object*>(o); }

vec3 world_centre(const bumper_object* b)
{
    vec3 c;
    shape_center(&c, &b->shape);
    vec3 out;
    mat34_transform_point(out, c, *b->base.parent_transform);
    return out;
}

void bumper_destroy(object_base* o)
{
    action_list_free(as_bumper(o)->enter_actions);
    as_bumper(o)->enter_actions = nullptr;
    object_base_free(o);
}

const object_ops bumper_ops = {
    .tick = bumper_tick,
    .touched = bumper_touched,
};

}  // namespace

object_base* bumper_create(const object_placement* placement, oat_scope* scope)
{
    auto* b = static_cast<bumper_object*>(object_alloc_record(sizeof(bumper_object)));
    object_base_init(&b->base, scope, &bumper_ops);
    b->base.destroy = bumper_destroy;
    object_read_frame_tick(&b->base, scope);
    // Must exist before world_centre is called further down, because that reads through this
    // pointer.
    b->base.parent_transform = new mat34(mat34_identity);
    collision_shape local;
    oat_value* shape_value = oat_need_value(scope, "SHAPE");
    shape_parse(&local, oat_value_string(shape_value), value_where(shape_value));
    mat34 p;
    placement_matrix(&p, placement);
    shape_transform(&b->shape, &local, p);
    // The factor wins when both attributes are given; the velocity is asked for only when there is
    // no factor.
    if (oat_find(scope, "BUMPER_FACTOR")) {
        b->value = oat_need_real(scope, "BUMPER_FACTOR");
        b->mode = bumper_mode::factor;
    } else {
        b->value = oat_need_real(scope, "BUMPER_VELOCITY");
        b->mode = bumper_mode::velocity;
    }
    b->sound = sound_from_attributes(scope, "SOUND", 0x10);
    b->enter_actions = action_list_create(oat_get_list(scope, "ENTER_ACTIONS"));
    // Starting from the real centre keeps the first tick from measuring a jump from the origin.
    b->last_centre = world_centre(b);
    b->velocity = vec3_zero;
    object_place(&b->base, b->last_centre);
    return &b->base;
}

void bumper_tick(object_base* self, float dt)
{
    bumper_object* b = as_bumper(self);
    vec3 centre = world_centre(b);
    object_move(self, centre);
    // Must run before last_centre is overwritten. A centre going from x = 2 to x = 2.5 in 0.25 s
    // gives 2 along x; a zero dt gives no speed instead of a division by zero.
    b->velocity = dt > 0 ? vscale(vsub(centre, b->last_centre), 1.0f / dt) : vec3_zero;
    b->last_centre = centre;
}

void bumper_touched(object_base* self, phys_object* body, object_base* other)
{
    bumper_object* b = as_bumper(self);
    collision_shape placed;
    shape_transform(&placed, &b->shape, *self->parent_transform);
    vec3 n;
    // The mode lives in the shared world, so it is put back straight after the test and before the
    // early return.
    world.triangle_test_mode = 1;
    int hit = shapes_intersect(&n, &body->world_shape, &placed, 1);
    world.triangle_test_mode = 0;
    if (!hit)
        return;
    float vn = vdot(body->velocity, n);
    float bn = vdot(b->velocity, n);
    // Speed along the normal relative to the bumper; from 0.01 upwards the touch has no effect, no
    // actions and no sound.
    float rel = vn - bn;
    if (rel >= 0.01f)
        return;
    float h;
    if (b->mode == bumper_mode::factor)
        h = rel < 0 ? b->value * rel : 0.0f;
    else
        h = bn - b->value;
    vec3_replace_normal(body->velocity, body->velocity, n, h);
    if (b->enter_actions)
        action_list_fire(b->enter_actions);
    if (other && other == world_player_object())
        world_game.player_bumped();
    // The sound sits where the bumper is now.
    vec3 centre = world_centre(b);
    sound_set_position(b->sound, &centre);
    sound_play(b->sound);
}
