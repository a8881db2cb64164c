// The scaled blitter drawing a 256 x 160 picture over the whole screen:
// plain copies, shaded and keyed draws, in a 256-colour and a 5-6-5 mode.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/bitmap/bitmap.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "tests/support/fake_platform/fake_platform.h"

namespace {

// Times one kind of draw per benchmark case. The set-up installs a display mode on the fake
// platform, fills the shade table and builds a picture in that mode's depth; the timed loop then
// repeats a single draw_scaled_bitmap call, so set-up cost stays out of the result. The cases at
// the end differ only in mode, intensity and key.
constexpr int SOURCE_WIDTH = 256;
constexpr int SOURCE_HEIGHT = 160;

struct bench_mode {
    int width;
    int height;
    int colour_code;
};

bitmap* picture(pixel_depth depth)
{
    bitmap* b = bitmap_alloc(SOURCE_WIDTH, SOURCE_HEIGHT, depth);
    uint32_t x = 1;
    for (int i = 0; i < SOURCE_WIDTH * SOURCE_HEIGHT * pixel_depth_bytes(depth); ++i) {
        // The product wraps modulo 2^32, and the fixed seed gives the same picture on each run.
        // Bits 16 to 23 are taken because the lowest bits of such a generator repeat after very
        // short periods.
        x = x * 1103515245u + 12345u;
        b->pixels[i] = uint8_t(x >> 16);
    }
    return b;
}

void full_screen_blit(benchmark::State& state, bench_mode mode, float intensity, int key)
{
    video_stand_in_reset();
    video_stand_in_state.vesa_modes.push_back({mode.width, mode.height, mode.colour_code});
    vidman_set_graphics(1, mode.width, mode.height, mode.colour_code, 0, 1);
    for (int i = 0; i < SHADE_TABLE_SIZE; ++i)
        platform_common.shade_table[i] = uint8_t(i >> 9);
    // The depth is read from the current mode, so this has to follow vidman_set_graphics.
    bitmap* b = picture(mode_pixel_depth().value());
    // Scale 1 relative to 320 x 200 less the picture's own size: the
    // drawn picture covers the screen.
    const float scale = 320.0f / SOURCE_WIDTH;
    // 320 / 256 = 1.25, and 160 * 1.25 = 200, so both axes fit.
    for (auto _ : state) {
        draw_scaled_bitmap(b, nullptr, 0, 0, scale, 1, intensity, 0, 0, key);
        benchmark::DoNotOptimize(platform_common.vidman_mode_info.target_page_ptr[0]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(mode.width) * mode.height);
    free_bitmap(b);
}

const bench_mode VGA_8 = {320, 200, COLOUR_CODE_256};
const bench_mode VESA_16 = {640, 480, COLOUR_CODE_64K};

BENCHMARK_CAPTURE(full_screen_blit, 320x200x8_copy, VGA_8, 1.0f, 0);
BENCHMARK_CAPTURE(full_screen_blit, 320x200x8_shaded_keyed, VGA_8, 0.5f, 1);
BENCHMARK_CAPTURE(full_screen_blit, 640x480x16_copy, VESA_16, 1.0f, 0);
BENCHMARK_CAPTURE(full_screen_blit, 640x480x16_shaded_keyed, VESA_16, 0.5f, 1);

}  // namespace
