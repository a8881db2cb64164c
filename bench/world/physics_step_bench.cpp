// One world step of 1,000 active objects of which 100 are spheres that
// move under gravity, bounce about a room of about 2,000 triangles and
// collide with each other.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/support/scratch_folder.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/resource.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "tools/writers/asset_writers.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/physics/physics.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Times world_step on a closed box room with balls in it and idle objects around them. The set-up
// writes the room's mesh and surface tables to a scratch folder, loads them through the resource
// search path, then fills the world's object list. The world reaches each object through its
// object_ops table: a ball steps its own physics body and moves the object after it, an idle
// object does nothing. The teardown empties the global world and caches again.
constexpr int OBJECT_COUNT = 1000;
constexpr int BALL_COUNT = 100;
constexpr int ROOM_CELLS = 13;  // 6 faces x 13 x 13 quads = 2,028 triangles

// base has to stay the first member: the callbacks receive an object_base pointer and cast it back
// to the whole record.
struct ball {
    object_base base;
    moving_body body;
};

// The physics body leads and the object follows, so the step must come before the position is
// read.
void ball_tick(object_base* o, float dt)
{
    auto* b = reinterpret_cast<ball*>(o);
    phys_step(&b->body, dt);
    object_move(o, b->body.phys.position);
}

phys_object* ball_phys(object_base* o) { return &reinterpret_cast<ball*>(o)->body.phys; }

void idle_tick(object_base*, float) {}

const object_ops ball_ops = {
    .tick = ball_tick,
    .get_phys = ball_phys,
};
// get_phys is left at its default here, since these records are a bare object_base with no physics
// body to hand out.
const object_ops idle_ops = {
    .tick = idle_tick,
};

void write_text(const std::filesystem::path& path, const char* text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
}

void physics_step_1000(benchmark::State& state)
{
    const bench_scratch_folder scratch("vurda_physics_bench");
    const std::filesystem::path& dir = scratch.path();
    vrx_write_room((dir / "ARENA.VRX").string(),
                   vrx_box("ARENA", {-20, 0, -20}, {20, 20, 20}, ROOM_CELLS, true));
    write_text(dir / "VURDA.SAT", "DEFAULT 0.7 0.5 TRUE 0 NULL 1 NULL\r\n");
    write_text(dir / "VURDA.TSM", "# none\r\n");
    resource_state.loose_file_mode = 1;
    std::snprintf(resource_state.search_path, sizeof resource_state.search_path, "%s;", dir.c_str());

    world_deps_reset();
    world_clear();
    surfaces_load("ARENA");
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    room* arena = room_alloc();
    std::strcpy(arena->name, "ARENA");
    arena->sound = -1;
    arena->physics = new room_physics;
    room_physics_init(arena->physics);
    world.room_list = arena;
    room_load_geometry(arena, {0, 0, 0});
    world_add_rendered_room(arena);

    oat_scope empty;
    oat_init(&empty);
    phys_params params{};
    params.mass = 1;
    params.radius = 0.5f;
    params.bounce_factor = 0.8f;
    params.surface_friction_factor = 1;
    params.gravity_accel_factor = 1;
    params.air_resistance_factor = 0.1f;
    params.flags = GRAVITY_AFFECTED | COLLIDE_WITH_ENV | COLLIDE_WITH_OBJ | PENETRATE_PENALTY;
    shape_init_sphere(&params.shape, {0, 0, 0}, 0.5f);
    for (int i = 0; i < OBJECT_COUNT; ++i) {
        // Layers of 10 by 10, 3.6 apart, each 1.5 above the last: object 347 stands at x = 7 * 3.6
        // - 16.2 = 9, y = 2 + 3 * 1.5 = 6.5, z = 4 * 3.6 - 16.2 = -1.8. The balls fill the lowest
        // layer, and with a radius of 0.5 none overlap at the start.
        vec3 at{static_cast<float>(i % 10) * 3.6f - 16.2f, 2.0f + static_cast<float>(i / 100) * 1.5f,
                static_cast<float>((i / 10) % 10) * 3.6f - 16.2f};
        object_base* o;
        if (i < BALL_COUNT) {
            auto* b = static_cast<ball*>(object_alloc_record(sizeof(ball)));
            object_base_init(&b->base, &empty, &ball_ops);
            vec3 v{static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i % 5) - 2.0f};
            phys_init(&b->body.phys, at, v, nullptr, &params);
            o = &b->base;
        } else {
            o = static_cast<object_base*>(object_alloc_record(sizeof(object_base)));
            object_base_init(o, &empty, &idle_ops);
        }
        object_place(o, at);
        o->owning_list = &world.objects;
        list_push(&world.objects, o);
    }
    oat_free(&empty);

    // The world is not reset between iterations: each one continues from where the last left the
    // balls.
    for (auto _ : state)
        world_step(1.0f / 30);
    state.counters["active"] = active_objects.active_count;

    platform_common.record_mode = RECORD_PLAYBACK;  // no level-end dump in the bench output
    // The objects are freed before the room they stand in, and the world lets go of the room
    // before its contents and then its record are freed.
    world_free_objects();
    world.room_list = nullptr;
    room_free(arena);
    mem_free(arena);
    model_cache_free_all();
    clump_registry_clear();
    model_arena_free();
    surfaces_free();
}

}  // namespace

BENCHMARK(physics_step_1000)->Unit(benchmark::kMicrosecond);
