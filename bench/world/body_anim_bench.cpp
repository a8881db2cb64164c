// One frame of 200 animated skinned bodies: each BODY_OBJECT ticks its
// animation queue, blends two animations and poses its model's bones, as
// the frame drawing updates bodies that do not collide.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/list.h"
#include "core/oat.h"
#include "core/resource.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "tools/writers/asset_writers.h"
#include "world/bodies/body_object.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Measures what updating animated bodies costs on its own, without a world step. write_creature
// generates a small model, its two animations and their tables in a folder named after the
// process; body_frame points the resource search there, builds a one-room world, spawns the bodies
// from text lines and times their updates. The world, caches and search path are global state, so
// they are set up before the first spawn, and the world and caches are taken down after the loop.
constexpr int BODY_COUNT = 200;
constexpr float FRAME_DT = 1.0f / 60.0f;

// Made for row vectors: row 3 holds the translation, and a positive angle turns the y axis towards
// +z. An angle of 0 gives a pure offset, which places the model's joints.
mat34 turned(float about_x, vec3 t)
{
    mat34 m = mat34_identity;
    m.m[1][1] = m.m[2][2] = std::cos(about_x);
    m.m[1][2] = std::sin(about_x);
    m.m[2][1] = -std::sin(about_x);
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

// A six-bone creature (body, head, two arms, two legs) and two cycles.
void write_creature(const std::string& dir)
{
    const char* names[] = {"body", "head", "arml", "armr", "legl", "legr"};
    const vec3 joints[] = {{0, 0, 0},       {0, 1.5f, 0},     {-0.5f, 1.3f, 0},
                           {0.5f, 1.3f, 0}, {-0.2f, 0.7f, 0}, {0.2f, 0.7f, 0}};
    vrx_model m;
    for (int i = 0; i < 6; ++i) {
        vrx_object part = vrx_box(names[i], {-0.2f, -0.6f, -0.2f}, {0.2f, 0, 0.2f}, 2, false);
        part.fuse_source = i == 0;
        part.fuse_target = i != 0;
        m.objects.push_back(part);
    }
    m.root = {0, mat34_identity, {}};
    for (int i = 1; i < 6; ++i)
        m.root.children.push_back({i, turned(0, joints[i]), {}});
    vrx_write_model(dir + "/BEAST.vrx", m);
    for (const char* anim : {"IDLE", "WALK"}) {
        std::vector<kip_part_keys> parts;
        for (int i = 0; i < 6; ++i) {
            kip_part_keys keys{names[i], {}};
            // Seven keys, on frames 0 to 24. The sine makes one full turn over 24 frames, so the
            // last pose equals the first and the cycle closes without a jump. For WALK, part 0 at
            // frame 8 turns by 0.6 * sin(2.094) = 0.52 radians.
            for (int f = 0; f <= 24; f += 4) {
                const float swing =
                    (anim[0] == 'W' ? 0.6f : 0.1f) * std::sin(float(f) / 24 * 6.2831853f + float(i));
                keys.keys.push_back({f, joints[i], kip_rotation_of(turned(swing, joints[i]))});
            }
            parts.push_back(keys);
        }
        kip_write(dir + "/" + anim + ".KIP", 25, parts);
    }
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before body_frame loads them.
    std::ofstream(dir + "/BENCH.sat") << "DEFAULT 1 1 NULL 0 NULL 0 NULL\n";
    std::ofstream(dir + "/BENCH.tsm") << "";
    std::ofstream(dir + "/BEAST.OAT")
        << "OBJECT_TYPE BODY_OBJECT\nBODY BEAST\nBODY_VISIBLE TRUE\n"
           "BODY_COLLIDE FALSE\nBODY_BOUNDS_COLLIDE FALSE\nBODY_SPHERE_COLLIDE FALSE\n"
           "BODY_ANIM IDLE WALK\nDEFAULT_ANIMATION_LIST {\n? {\nANIM IDLE\n"
           "PLAY_TYPE TIMES\nREPEAT_VALUE 1\n}\n? {\nANIM WALK\nPLAY_TYPE TIMES\n"
           "REPEAT_VALUE 2\n}\n}\n";
}

void body_frame(benchmark::State& state)
{
    const std::string dir = "bodybench_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    write_creature(dir);
    resource_state.loose_file_mode = 1;
    std::snprintf(resource_state.search_path, sizeof resource_state.search_path, "%s;", dir.c_str());
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    world_deps_reset();
    world_clear();
    // The room itself is on the stack and its physics record on the heap, so the world must drop
    // its pointer before this function returns.
    room hall{};
    std::snprintf(hall.name, sizeof hall.name, "HALL");
    hall.box_min = {-100, -10, -100};
    hall.box_max = {100, 10, 100};
    hall.sound = -1;
    hall.physics = new room_physics;
    room_physics_init(hall.physics);
    world.room_list = &hall;

    phys_surfaces_load("BENCH");
    std::vector<body_object*> bodies;
    for (int i = 0; i < BODY_COUNT; ++i) {
        // Rows of twenty, 4 units apart: body 47 gets x = 7 * 4 - 40 = -12 and z = 2 * 4 - 20 =
        // -12. The whole grid lies inside the hall's box.
        const std::string line = "OBJECT " + std::to_string(i % 20 * 4 - 40) + " 0 " +
                                 std::to_string(i / 20 * 4 - 20) + "  0 0 0  0 0 0  0 0 0  1 1 1 BEAST";
        object_base* o = object_spawn(line.c_str(), {0, 0, 0});
        o->owning_list = &world.objects;
        list_push(&world.objects, o);
        auto* b = reinterpret_cast<body_object*>(o);
        // Start the bodies at different points of their cycles.
        body_object_update(b, 0.05f * float(i % 17));
        bodies.push_back(b);
    }
    for (auto _ : state) {
        for (body_object* b : bodies)
            body_object_update(b, FRAME_DT);
        benchmark::DoNotOptimize(bodies.front()->bdy.instance->local.matrices.data());
    }
    state.counters["bodies"] = BODY_COUNT;

    // Objects go first, while the room and surfaces they were spawned among still exist; the room
    // is detached before its physics is deleted.
    world_free_objects();
    phys_surfaces_free();
    world.room_list = nullptr;
    delete hall.physics;
    model_cache_free_all();
    model_cache_reset();
    clump_registry_clear();
    model_arena_free();
    anim_cache_free();
    std::filesystem::remove_all(dir);
}

BENCHMARK(body_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
