// Frame presentation of the DOS video manager over the PC layer and the
// headless host, and the colour-table builds of a level load.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_timer.h"
#include "platform/dos/dos_video.h"
#include "platform/pc/machine.h"
#include "tests/support/headless_dos/headless_dos.h"

namespace {

void start(bool flip, int colour_code)
{
    headless_dos_start();
    vidman_set_graphics(1, 640, 480, colour_code, flip, 1);
}

// One frame: the whole draw target shown (copy or flip) and scanned out
// to the host.
void BM_present_640x480(benchmark::State& state)
{
    start(state.range(0) != 0, int(state.range(1)));
    for (auto _ : state) {
        std::memset(platform_common.vidman_mode_info.target_page_ptr, 0x5A,
                    size_t(platform_common.vidman_mode_info.page_size));
        vidman_page_flip(1, 0, 0, 639, 479);
        pc_video_present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    pc_machine_shutdown();
}
BENCHMARK(BM_present_640x480)->ArgNames({"flip", "code"})->Args({0, 2})->Args({1, 2})->Args({0, 0});

void BM_shade_table(benchmark::State& state)
{
    std::vector<uint8_t> palette(PALETTE_BYTES), table(SHADE_TABLE_SIZE);
    for (int i = 0; i < PALETTE_BYTES; ++i)
        palette[size_t(i)] = uint8_t(i * 37 + i / 3);
    for (auto _ : state) {
        vidman_make_shade_table(table.data(), palette.data(), 0.17f);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_shade_table)->Unit(benchmark::kMillisecond);

}  // namespace
