// Pictures through the whole chain: a test pattern drawn with the video
// manager's operations in 320x200x8 and 640x480x16, shown by the card
// through the headless host and compared with the checked-in goldens
// tests/dos/golden/<name>.png.
//
// To regenerate the goldens after an intended change of the pattern or
// of the display chain, run the test once with VURDA_UPDATE_GOLDENS=1:
//   VURDA_UPDATE_GOLDENS=1 ./dos_tests --gtest_filter='Golden*'
// and check the new pictures before committing them.
#include <string>
#include <vector>

#include "platform/common/colour_tables.h"
#include "platform/common/vidman.h"
#include "platform/pc/machine.h"
#include "tests/dos/dos_machine.h"
#include "tests/support/golden/golden.h"

namespace {

// A palette of 8 reds x 8 greens x 4 blues.
void install_palette()
{
    uint8_t palette[PALETTE_BYTES];
    for (int k = 0; k < 256; ++k) {
        palette[3 * k + 0] = uint8_t((k & 7) * 255 / 7);
        palette[3 * k + 1] = uint8_t(((k >> 3) & 7) * 255 / 7);
        palette[3 * k + 2] = uint8_t((k >> 6) * 85);
    }
    vidman_init_palette(palette, 255, 255, 255, 0.17f, 1, 1, 1, 0);
}

void put(int x, int y, uint32_t colour)
{
    uint8_t* at = vidman_pixel_address(vidman_get_target_page(), x, y);
    if (vidman_bytes_per_pixel() == 1) {
        at[0] = uint8_t(colour);
    } else {
        at[0] = uint8_t(colour);
        at[1] = uint8_t(colour >> 8);
    }
}

// Colour bars, a gradient, a frame along the screen's edges and a
// diagonal, then a saved and restored corner and a whole-screen flip.
void draw_pattern()
{
    const int w = vidman_screen_width(), h = vidman_screen_height();
    const bool low = vidman_is_lowcolor();
    vidman_start_render();
    vidman_clear_screen(1, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t colour;
            if (y < h / 2) {
                const int bar = x * 8 / w;
                colour = low ? uint32_t(bar | (bar << 3) | ((bar & 3) << 6))
                             : vidman_rgb_to_pixel((bar & 1) * 255, ((bar >> 1) & 1) * 255,
                                                   ((bar >> 2) & 1) * 255);
            } else {
                const int level = x * 256 / w;
                colour = low ? uint32_t((level >> 5) | ((y * 8 / h) << 3))
                             : vidman_rgb_to_pixel(level, (y - h / 2) * 255 / (h / 2), 255 - level);
            }
            put(x, y, colour);
        }
    const uint32_t white = low ? 255u : vidman_rgb_to_pixel(255, 255, 255);
    for (int x = 0; x < w; ++x) {
        put(x, 0, white);
        put(x, h - 1, white);
    }
    for (int y = 0; y < h; ++y) {
        put(0, y, white);
        put(w - 1, y, white);
        put(y * (w - 1) / (h - 1), y, white);
    }
    // The draw target survives a spare-page round trip.
    spare_page saved = vidman_allocate_spare_page();
    vidman_copy_target_to_spare_page(saved);
    vidman_clear_screen(1, 0);
    vidman_copy_spare_to_target_page(saved);
    vidman_free_spare_page(saved);
    vidman_end_render();
    vidman_page_flip(1, 0, 0, w - 1, h - 1);
}

struct golden_case {
    const char* name;
    int use_vesa, width, height, colour_code, flip;
};

using GoldenTest = DosMachine;

TEST_F(GoldenTest, PatternMatchesTheGoldens)
{
    const golden_case cases[] = {
        {"pattern_320x200x8", 0, 320, 200, 0, 0},
        {"pattern_640x480x16", 1, 640, 480, 2, 1},
    };
    for (const golden_case& c : cases) {
        ASSERT_EQ(vidman_set_graphics(c.use_vesa, c.width, c.height, c.colour_code, c.flip, c.use_vesa), 0);
        install_palette();
        draw_pattern();
        pc_video_present();
        const host_rgb_image& shown = pc_host().last_frame();
        ASSERT_EQ(shown.width, c.width) << c.name;
        ASSERT_EQ(shown.height, c.height) << c.name;
        // The frame along the edges is white in both modes.
        auto pixel = [&](int x, int y) {
            const uint8_t* p = &shown.rgb[size_t(3 * (y * shown.width + x))];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        const std::vector<int> white = {255, 255, 255};
        EXPECT_EQ(pixel(5, 0), white) << c.name;
        EXPECT_EQ(pixel(0, c.height / 2), white) << c.name;
        EXPECT_EQ(pixel(c.width - 1, 5), white) << c.name;
        EXPECT_EQ(pixel(c.width / 2, c.height - 1), white) << c.name;
        EXPECT_EQ(golden_compare(c.name, shown), "");
    }
}

}  // namespace
