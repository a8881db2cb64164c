// TOUCH_SENSOR: collision shapes that fire actions when an activator's
// body touches one of them.
#include "core/memory.h"
#include "core/oat.h"
#include "world/actions/action.h"
#include "world/actions/object_id.h"
#include "world/classes/class_sounds.h"
#include "world/sound/sound_def.h"
#include "world/classes/sound_objects.h"
#include "world/sound/sound_table.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/placement.h"
#include "world/physics/phys_object.h"
#include "world/physics/shape.h"
#include "core/maths.h"
#include "world/zones/zone.h"
#include "world/world.h"
#include "world/objects/object_naming.h"

namespace {

// triangle_test_mode while a sensor tests: only hits inside a face count.
constexpr uint8_t FACE_HITS_ONLY = 2;

// base comes first so that as_sensor can cast to this type. The shapes already include the
// sensor's own placement but not the parent's transform, which is applied again at each use so
// that they follow a moving parent.
struct touch_sensor {
    object_base base;
    int count;
    collision_shape* shapes;  // placed; in file order
    vec3 previous_centre;
    vec3 velocity;
    action_list* trigger_actions;
    int sound;
    int self_disable;
    int allow_edge_collide;
    id_list* activators;
};

touch_sensor* as_sensor(object_base* o) { return reinterpret_cast<touch_sensor*>(o); }

// The first shape alone stands for the whole sensor, so this needs at least one shape and a
// parent_transform already set.
vec3 sensor_centre(const touch_sensor* s)
{
    vec3 local, centre;
    shape_center(&local, &s->shapes[0]);
    mat34_transform_point(centre, local, *s->base.parent_transform);
    return centre;
}

void sensor_tick(object_base* self, float dt)
{
    touch_sensor* s = as_sensor(self);
    const vec3 c = sensor_centre(s);
    object_move(self, c);
    // A zero dt would divide by zero, so the last velocity is kept. A move of 0.5 in a tick of
    // 0.25 gives a speed of 2.
    if (dt > 0.0f)
        s->velocity = vscale(vsub(c, s->previous_centre), 1.0f / dt);
    s->previous_centre = c;
}

void sensor_touched(object_base* self, phys_object* phys, object_base* object)
{
    touch_sensor* s = as_sensor(self);
    if (!activator_passes(s->activators, object))
        return;
    bool hit = false;
    vec3 point{};
    // Shapes are tried in file order and the first hit ends the loop, so touching several at once
    // fires the actions once.
    for (int i = 0; i < s->count && !hit; ++i) {
        collision_shape placed;
        shape_transform(&placed, &s->shapes[i], *s->base.parent_transform);
        // The mode is shared through world, so it is set just for this test and put back to 0
        // straight after, hit or miss; left set, it would carry over into later collision tests.
        if (!s->allow_edge_collide)
            world.triangle_test_mode = FACE_HITS_ONLY;
        vec3 normal;
        hit = shapes_intersect(&normal, &phys->world_shape, &placed, 1) != 0;
        world.triangle_test_mode = 0;
        if (hit)
            shape_center(&point, &s->shapes[i]);
    }
    if (!hit)
        return;
    sound_set_position(s->sound, &point);
    sound_play(s->sound);
    // Disabling comes before the actions fire, so an action that enables this sensor again is not
    // undone here.
    if (s->self_disable)
        object_set_enabled(self, 0);
    action_list_fire(s->trigger_actions);
}

void sensor_free(object_base* self)
{
    touch_sensor* s = as_sensor(self);
    activators_free(s->activators);
    s->activators = nullptr;
    mem_free(s->shapes);
    s->shapes = nullptr;
    action_list_free(s->trigger_actions);
    s->trigger_actions = nullptr;
    // Last, because the steps above still read and clear members of this record.
    object_base_free(self);
}

const object_ops sensor_ops = {
    .tick = sensor_tick,
    .touched = sensor_touched,
};

}  // namespace

object_base* touch_sensor_create(const object_placement* placement, oat_scope* scope)
{
    auto* s = static_cast<touch_sensor*>(object_alloc_record(sizeof(touch_sensor)));
    object_base_init(&s->base, scope, &sensor_ops);
    s->base.destroy = sensor_free;
    s->base.parent_transform = object_copy_parent_transform();
    mat34 placed;
    placement_matrix(&placed, placement);
    oat_list* shapes = oat_need_list(scope, "SHAPES");
    // sensor_centre reads shapes[0], so an empty list cannot be accepted.
    if (shapes->count < 1)
        refuse_value_where("ERROR: TOUCH_SENSOR without SHAPES", oat_need_value(scope, "SHAPES"));
    s->shapes = static_cast<collision_shape*>(mem_calloc(shapes->count, sizeof(collision_shape)));
    // The list runs newest first; the shapes keep the file's order.
    for (int i = shapes->count - 1; i >= 0; --i) {
        collision_shape parsed;
        shape_parse(&parsed, oat_value_string(shapes->entries[i].value),
                    value_where(shapes->entries[i].value));
        // The placement matrix takes the shape from its own frame into the parent's. count doubles
        // as the fill index: with three entries, entry 2 goes to slot 0 and entry 0 to slot 2.
        shape_transform(&s->shapes[s->count++], &parsed, placed);
    }
    s->trigger_actions = action_list_create(oat_get_list(scope, "TRIGGER_ACTIONS"));
    s->sound = sound_from_attributes(scope, "SOUND", ZONE_SOUND_FLAGS);
    s->self_disable = oat_get_bool(scope, "SELF_DISABLE", 1);
    s->allow_edge_collide = oat_get_bool(scope, "ALLOW_EDGE_COLLIDE", 0);
    s->activators = activators_read(scope);
    // Must follow both the parent transform and the shapes, since the centre is worked out from
    // them.
    const vec3 c = sensor_centre(s);
    object_place(&s->base, c);
    // Starting from the placed centre makes the first tick's velocity measure real movement since
    // creation.
    s->previous_centre = c;
    return &s->base;
}
