// Frames per second of the renderer on the demo world's first level: a
// fixed 300-frame camera path (a turn at the hall's start point, a walk
// east through the corridor into the shaft, a climb up the shaft) drawn
// into the DOS video manager's page at 320x200x8 and 640x480x16, on one
// thread, and the ratio of a frame's time to a memset of the same frame
// buffer. Each iteration draws the whole path; every counter is based on
// the wall clock, as the reported time is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "graphics/raster/raster_interface.h"
#include "tests/graphics/render_world/demo_level.h"

namespace {

constexpr int PATH_FRAMES = 300;

double memset_seconds_per_frame(unsigned char* page, size_t bytes)
{
    constexpr int repeats = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        std::memset(page, i & 255, bytes);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / repeats;
}

void BM_RenderWorldPath(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1)), colours = int(state.range(2));
    demo_machine_start(VURDA_RENDER_WORLD_DATA_DIR);
    demo_level_start(width, height, colours);
    std::vector<demo_camera> path;
    for (int i = 0; i < PATH_FRAMES; ++i)
        path.push_back(demo_camera_path(i, PATH_FRAMES));
    demo_draw(path[0]);  // warm the caches once

    long rooms = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const demo_camera& camera : path) {
            rooms += demo_draw(camera);
            ++raster.frame_counter;
        }
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double frames = double(state.iterations()) * PATH_FRAMES;
    const double frame_time = took.count() / frames;
    const double memset_time = memset_seconds_per_frame(demo_page(), size_t(demo_page_bytes()));

    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frame_us"] = frame_time * 1e6;
    state.counters["memset_us"] = memset_time * 1e6;
    state.counters["memset_ratio"] = frame_time / memset_time;
    state.counters["rooms_per_frame"] = double(rooms) / frames;
    demo_level_end();
    demo_machine_stop();
}

}  // namespace

BENCHMARK(BM_RenderWorldPath)
    ->Args({320, 200, 256})
    ->Args({640, 480, 65536})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
