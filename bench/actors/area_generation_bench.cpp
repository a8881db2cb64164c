// Generating the path-finding areas of the demo world's largest level as
// its first load does: every area of world0.idx (world 0's first level,
// ten rooms; its area spans six of them, more floor than any other
// level's), from the level's room meshes (the content build's output) and
// portal lists. Run it after building game_data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/scratch_folder.h"
#include "actors/actors_state.h"
#include "actors/pathfind/generate.h"
#include "actors/pathfind/mapman.h"
#include "core/resource.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tools/areagen/level_rooms.h"

namespace {

void generate_demo_areas(benchmark::State& state)
{
    const std::string sources = std::string(VURDA_SOURCE_DIR) + "/content/world0";
    if (!std::filesystem::exists(std::string(VURDA_WORLD0_ASSETS) + "/HALL.vrx")) {
        state.SkipWithError("build game_data first: the room meshes are missing");
        return;
    }
    const bench_scratch_folder scratch("vurda_area_bench", bench_scratch_folder::enter::yes);
    resource_state.loose_file_mode = 1;
    std::snprintf(resource_state.search_path, sizeof resource_state.search_path, "%s;%s;",
                  VURDA_WORLD0_ASSETS, sources.c_str());
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    areagen_load_level("world0");
    actors_state.mapman_progress_shown = 0;
    std::fflush(stdout);
    for (auto _ : state) {
        mapman_generate_areas_of("world0", AREAS_REGENERATE_ALL);
        benchmark::DoNotOptimize(mapman_area_get(0));
    }
    // What was generated: the areas, their rooms and walkable cells.
    double rooms = 0, cells = 0;
    for (int32_t i = 0; i < mapman_area_count(); ++i) {
        const mapman_area* area = mapman_area_get(i);
        rooms += area->num_rooms;
        for (int32_t y = 0; y < area->map->height; ++y)
            for (int32_t x = 0; x < area->map->width; ++x)
                cells += (pmap_get_cell(area->map, x, y) & PMAP_PLANE_BITS) != 0;
    }
    state.counters["areas"] = double(mapman_area_count());
    state.counters["rooms"] = rooms;
    state.counters["cells"] = cells;
    mapman_free_areas();
    areagen_free_level();
    model_cache_free_all();
    clump_registry_clear();
    model_arena_free();
}

}  // namespace

BENCHMARK(generate_demo_areas)->Unit(benchmark::kMillisecond)->Iterations(3);
