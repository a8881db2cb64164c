// Load-time cost of the model code: parsing a room file and compiling it
// into a BSP mesh (welding, mapping, remeshing, edges, collision links),
// and building a skinned model with fusing against its bind pose.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/resource.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tools/writers/asset_writers.h"

namespace {

vec3 v3(float x, float y, float z) { return vec3{x, y, z}; }

// A cone of `count` triangles per bone. Each bone hangs one unit below
// its parent, with its base ring on the parent's ring in the bind pose,
// so the ring vertices fuse.
vrx_object cone(const std::string& name, int count, bool source)
{
    vrx_object o;
    o.name = name;
    o.fuse_source = source;
    o.fuse_target = !source;
    float ring = source ? 0.0f : 1.0f;
    o.vertices.push_back({v3(0, 1 - ring, 0)});
    for (int k = 0; k < count; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(count);
        o.vertices.push_back({v3(std::cos(a), ring, std::sin(a))});
    }
    for (int k = 0; k < count; ++k)
        o.triangles.push_back({{0, 1 + (k + 1) % count, 1 + k}});
    o.materials[0].smooth = true;
    return o;
}

void setup_files()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    resource_state.loose_file_mode = 1;
    search_path_default();
    model_arena_init(model_arena_capacity(4096));
    vrx_write_room("room2k.vrx",
                   vrx_box("room2k", v3(0, 0, 0), v3(16, 16, 16), 13, true));  // 2,028 triangles

    vrx_model m;
    const int bones = 5;
    for (int i = 0; i < bones; ++i)
        m.objects.push_back(cone("bone" + std::to_string(i), 100, i == 0));
    vrx_part* part = &m.root;
    *part = vrx_part{0, mat34_identity, {}};
    std::vector<kip_part_keys> bind;
    quat identity = kip_rotation_of(mat34_identity);
    bind.push_back({"bone0", {{0, v3(0, 0, 0), identity}}});
    for (int i = 1; i < bones; ++i) {
        mat34 down = mat34_identity;
        down.m[3][1] = -1;
        part->children.push_back(vrx_part{i, down, {}});
        part = &part->children.back();
        bind.push_back({"bone" + std::to_string(i), {{0, v3(0, -1, 0), identity}}});
    }
    vrx_write_model("skin500.vrx", m);
    kip_write("skin500Z.KIP", 1, bind);
}

void room_load_compile(benchmark::State& state)
{
    setup_files();
    vec3 origin{0, 0, 0};
    for (auto _ : state) {
        room_mesh* rm = room_mesh_load("room2k", &origin);
        benchmark::DoNotOptimize(rm->body.edges.data());
        room_mesh_free(rm);
        delete rm;
    }
}
BENCHMARK(room_load_compile)->Unit(benchmark::kMillisecond);

void room_parse_only(benchmark::State& state)
{
    setup_files();
    for (auto _ : state) {
        int already = 0;
        benchmark::DoNotOptimize(clump_file_load("room2k", &already));
        clump_registry_reset();
    }
}
BENCHMARK(room_parse_only)->Unit(benchmark::kMillisecond);

void skinned_load_build(benchmark::State& state)
{
    setup_files();
    for (auto _ : state) {
        model* m = model_load("skin500", 0.05f, &mat34_identity);
        benchmark::DoNotOptimize(m->vertices.data());
        skinned_model_free(m);
    }
    anim_cache_free();
}
BENCHMARK(skinned_load_build)->Unit(benchmark::kMillisecond);

}  // namespace
