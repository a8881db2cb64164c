// One world step (activation and ten substeps) over 1,000 active objects
// that move a little every substep and follow the room links.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/list.h"
#include "core/oat.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Times world_step on objects that drift about two adjoining rooms, with no meshes loaded and no
// physics bodies. The rooms are bare boxes built by make_room and linked both ways; each drifter
// moves in a straight line and turns back near the outer walls, so the load keeps going however
// many iterations run.
constexpr int OBJECT_COUNT = 1000;

struct drifter {
    object_base base;
    vec3 velocity;
};

// The turn takes effect on the next tick; this one still moves to p. With dt 0.01 and speed 3, x =
// 94.98 goes to 95.01 and the speed becomes -3. The walls at 100 leave room for that overshoot.
void drifter_tick(object_base* o, float dt)
{
    auto* d = reinterpret_cast<drifter*>(o);
    vec3 p = {o->position.x + d->velocity.x * dt, o->position.y, o->position.z + d->velocity.z * dt};
    if (p.x < -95 || p.x > 95)
        d->velocity.x = -d->velocity.x;
    if (p.z < -95 || p.z > 95)
        d->velocity.z = -d->velocity.z;
    object_move(o, p);
}

const object_ops drifter_ops = {
    .tick = drifter_tick,
};

room* make_room(const char* name, vec3 low, vec3 high)
{
    room* r = room_alloc();
    std::strcpy(r->name, name);
    r->box_min = low;
    r->box_max = high;
    r->physics = new room_physics;
    room_physics_init(r->physics);
    return r;
}

void world_step_1000(benchmark::State& state)
{
    world_deps_reset();
    world_clear();
    room* west = make_room("WEST", {-100, -10, -100}, {0, 10, 100});
    room* east = make_room("EAST", {0, -10, -100}, {100, 10, 100});
    // The boxes meet at x = 0. Both links are needed because drifters cross in both directions;
    // next only chains the rooms into the world's list.
    west->links[SIDE_E] = east;
    east->links[SIDE_W] = west;
    west->next = east;
    world.room_list = west;
    world_add_rendered_room(west);
    world_add_rendered_room(east);

    oat_scope empty;
    oat_init(&empty);
    std::vector<drifter*> objects;
    for (int i = 0; i < OBJECT_COUNT; ++i) {
        auto* d = static_cast<drifter*>(object_alloc_record(sizeof(drifter)));
        object_base_init(&d->base, &empty, &drifter_ops);
        d->velocity = {static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i % 5) - 2.0f};
        // Object 400 starts at x = 40 - 90 = -50 and z = 66 - 83 = -17; the division is a
        // whole-number one.
        object_place(&d->base, {static_cast<float>(i % 180) - 90, 0, static_cast<float>(i / 6) - 83});
        d->base.owning_list = &world.objects;
        list_push(&world.objects, &d->base);
        objects.push_back(d);
    }

    for (auto _ : state)
        world_step(1.0f / 30);
    state.counters["active"] = active_objects.active_count;

    platform_common.record_mode = RECORD_PLAYBACK;  // no level-end dump in the bench output
    world_free_objects();
    room_list_free();
}

}  // namespace

BENCHMARK(world_step_1000)->Unit(benchmark::kMicrosecond);
