// Whole screens composed by the video front end on the DOS video manager
// and shown by the headless host: the tiled border and the frame round a
// reduced view, scaled, mirrored, keyed, shaded and tiled bitmaps loaded
// from generated BMP files (one dithered), a framed panel, a palette fade
// on the machine's clock, and the title screen's fallback on a card
// without the VESA modes.
//
// The pictures must match tests/graphics/video/golden/<name>.png. To
// regenerate them after an intended change, run once with
//   VURDA_UPDATE_GOLDENS=1 ./graphics_video_screen_tests
// and look at the new pictures before committing them.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "host/host.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/graphics/video/bmp_writer.h"
#include "tests/support/golden/golden.h"
#include "tests/support/headless_dos/headless_dos.h"
#include "tests/support/test_files.h"

namespace {

// A fresh machine on a virtual clock, the video layer and the front end
// as at program start, in a directory of its own for the art files.
class Screen : public ::testing::Test {
protected:
    void start(const pc_card_config& card)
    {
        headless_dos_start(card);
        vidsys_reset();
        folder_.emplace();
        started_ = true;
    }

    void TearDown() override { finish(); }

    // Frees the art, leaves the mode, stops the machine and goes back to
    // the test's directory.
    void finish()
    {
        if (!started_)
            return;
        started_ = false;
        for (bitmap* b : art_)
            free_bitmap(b);
        art_.clear();
        vidsys_reset();
        vidman_shutdown();
        platform_dos_reset();
        pc_machine_shutdown();
        folder_.reset();
    }

    bitmap* keep(bitmap* b)
    {
        art_.push_back(b);
        return b;
    }

    bool started_ = false;
    std::vector<bitmap*> art_;
    std::optional<temp_directory> folder_;
};

// 24-bit art: fn(x, y) gives {red, green, blue} with y counted from the top.
template <typename Fn> void write_art(const std::string& name, int width, int height, Fn fn)
{
    test_bmp f;
    f.width = width;
    f.height = height;
    f.bits = 24;
    for (int stored = 0; stored < height; ++stored)
        for (int x = 0; x < width; ++x) {
            const auto c = fn(x, height - 1 - stored);
            f.pixels.push_back(uint8_t(c[2]));
            f.pixels.push_back(uint8_t(c[1]));
            f.pixels.push_back(uint8_t(c[0]));
        }
    write_test_bmp(name, f);
}

using rgb = std::array<int, 3>;

void write_all_art()
{
    write_art("BACKTILE", 16, 16, [](int x, int y) {
        return ((x + y) / 4) % 2 ? rgb{96, 64, 32} : rgb{64, 40, 24};
    });
    // Frame pieces share one thickness: the edges are as thick as the
    // corner is wide and high.
    write_art("TOPFR", 4, 4, [](int x, int y) { return rgb{160 + 30 * y, 130 + 30 * y, 40 + 16 * x}; });
    write_art("LEFTFR", 4, 4, [](int x, int y) { return rgb{160 + 30 * x, 130 + 30 * x, 40 + 16 * y}; });
    write_art("CORNFR", 4, 4, [](int x, int y) { return rgb{255, 240 - 40 * ((x + y) % 2), 120}; });
    // A red ball on pure black: the black becomes transparent.
    write_art("BALL", 12, 12, [](int x, int y) {
        const int dx = 2 * x - 11, dy = 2 * y - 11;
        return dx * dx + dy * dy <= 121 ? rgb{230 - 8 * x, 40 + 10 * y, 30} : rgb{0, 0, 0};
    });
    // A smooth ramp, loaded with dithering in 256-colour modes.
    write_art("RAMP", 64, 16, [](int x, int y) { return rgb{4 * x, 96 + 4 * y, 255 - 4 * x}; });
    // A 16-colour 8-bit file.
    test_bmp logo;
    logo.width = 32;
    logo.height = 8;
    logo.colours_used = 16;
    for (int i = 0; i < 16; ++i)
        logo.table.push_back({uint8_t(i * 17), uint8_t(255 - i * 12), uint8_t(i * 9)});
    for (int stored = 0; stored < 8; ++stored)
        for (int x = 0; x < 32; ++x)
            logo.pixels.push_back(uint8_t((x / 2 + stored) % 16));
    write_test_bmp("LOGO", logo);
}

// 6 x 6 x 6 colour cube and a grey ramp, {blue, green, red}.
std::vector<uint8_t> level_palette()
{
    std::vector<uint8_t> p(768, 0);
    for (int i = 0; i < 216; ++i) {
        p[size_t(3 * i + 2)] = uint8_t((i / 36) * 51);
        p[size_t(3 * i + 1)] = uint8_t(((i / 6) % 6) * 51);
        p[size_t(3 * i)] = uint8_t((i % 6) * 51);
    }
    for (int i = 216; i < 256; ++i)
        p[size_t(3 * i)] = p[size_t(3 * i + 1)] = p[size_t(3 * i + 2)] = uint8_t((i - 216) * 255 / 39);
    return p;
}

struct screen_case {
    const char* name;
    int width, height, colours;
};

class ScreenComposition : public Screen {};

TEST_F(ScreenComposition, MatchesTheGoldens)
{
    const screen_case cases[] = {
        {"screen_320x200x8", 320, 200, 256},
        {"screen_640x480x16", 640, 480, 65536},
    };
    for (const screen_case& c : cases) {
        start(pc_card_default());
        write_all_art();
        vidsys_init_screen(c.width, c.height, c.colours, 0);
        vidsys_set_graphics(1, 1);
        vidsys_lock_page();
        const std::vector<uint8_t> palette = level_palette();
        vidsys_set_palette(palette.data(), 1);

        vidsys.border.backtile = keep(load_bitmap("BACKTILE", 0, 0, 0, 0));
        vidsys.border.topfr = keep(load_bitmap("TOPFR", 0, 0, 0, 0));
        vidsys.border.leftfr = keep(load_bitmap("LEFTFR", 0, 0, 0, 0));
        vidsys.border.cornfr = keep(load_bitmap("CORNFR", 0, 0, 0, 0));
        bitmap* ball = keep(load_bitmap("BALL", 0, 1, 0, 0));
        bitmap* ramp = keep(load_bitmap("RAMP", 0, 0, 1, 0));
        bitmap* logo = keep(load_bitmap("LOGO", 0, 0, 0, 1));

        vidsys_default_view();
        vidsys_draw_border();

        // The view: a dark fill, then bitmaps placed relative to 320 x 200.
        vidsys_clip_to_view(1);
        const int vw = vidsys_get_view_width(), vh = vidsys_get_view_height();
        erase_rect(nullptr, 0, 0, vw - 1, vh - 1, vidsys_lowcolor() ? 1 : vidsys_rgb_to_pixel(0, 0, 80));
        int bw = 0, bh = 0;
        bitmap_scaled_size(12, 12, &bw, &bh, 1.0f, 1);
        draw_scaled_bitmap(ball, nullptr, 4, 4, 1.0f, 1, 1.0f, 0, 0, 1);
        draw_scaled_bitmap(ball, nullptr, 4 + bw + 4, 4, 2.0f, 1, 1.0f, 1, 0, 1);
        draw_scaled_bitmap(ball, nullptr, 4, 4 + 2 * bh, 1.5f, 1, 0.35f, 0, 1, 1);
        draw_scaled_bitmap(ball, nullptr, -bw / 2, vh - bh / 2, 1.0f, 1, 1.0f, 0, 0, 1);  // clipped
        draw_scaled_bitmap(ramp, nullptr, vw / 2, 4, 1.0f, 1, 1.0f, 0, 0, 0);
        draw_scaled_bitmap(ramp, nullptr, vw / 2, 4 + vh / 6, 0.5f, 1, 0.6f, 0, 0, 0);
        draw_tiled_bitmap(logo, nullptr, vw / 2, vh / 2, vw / 3, vh / 4, 5, 3, 0, 1.0f, 1, 1.0f, 0, 0, 0);
        // A framed panel inside the view, a little faded.
        const int px = vw / 2 + vw / 12, py = vh - vh / 5;
        erase_rect(nullptr, px, py, px + vw / 4, py + vh / 10,
                   vidsys_lowcolor() ? 250 : vidsys_rgb_to_pixel(200, 200, 200));
        draw_scaled_bitmap(logo, nullptr, px + 2, py + 2, 0.75f, 1, 0.5f, 0, 0, 0);
        vidsys_clip_to_view(0);
        const int vx = vidsys_get_view_x(), vy = vidsys_get_view_y();
        vidsys_draw_frame(vx + px, vy + py, vx + px + vw / 4, vy + py + vh / 10, vw / 4 + 1, vh / 10 + 1);
        vidsys_unlock_page();
        vidsys_present(PRESENT_WHOLE_SCREEN);
        pc_video_present();

        const host_rgb_image& shown = pc_host().last_frame();
        ASSERT_EQ(shown.width, c.width) << c.name;
        ASSERT_EQ(shown.height, c.height) << c.name;
        EXPECT_EQ(golden_compare(c.name, shown), "");
        if (c.colours == 256) {
            // A palette fade on the machine's own clock: out to black, then
            // back to the same picture.
            const std::vector<uint8_t> composed = shown.rgb;
            vidsys_fade(0.1f, -1);
            pc_video_present();
            const std::vector<uint8_t>& dark = pc_host().last_frame().rgb;
            EXPECT_EQ(std::count(dark.begin(), dark.end(), uint8_t(0)), std::ptrdiff_t(dark.size()));
            // The fade ends at intensity 255 of 256: every channel within
            // one step of the DAC of the composed picture.
            vidsys_fade(0.1f, 1);
            pc_video_present();
            const std::vector<uint8_t>& back = pc_host().last_frame().rgb;
            ASSERT_EQ(back.size(), composed.size());
            int largest = 0;
            for (size_t i = 0; i < back.size(); ++i)
                largest = std::max(largest, std::abs(int(back[i]) - int(composed[i])));
            EXPECT_LE(largest, 4) << c.name;
            EXPECT_GT(std::count(back.begin(), back.end(), uint8_t(0)), 0);
            EXPECT_LT(std::count(back.begin(), back.end(), uint8_t(0)), std::ptrdiff_t(back.size() / 2));
        }
        finish();
    }
}

TEST_F(Screen, TitleFallsBackOnACardWithoutVesa)
{
    start(pc_card_vga_only());
    const std::vector<uint8_t> palette = level_palette();
    EXPECT_EQ(vidsys_start_title_screen(palette.data()), 1);
    EXPECT_EQ(vidman_screen_width(), 320);
    EXPECT_EQ(pc_video_get_state().mode, 0x13);
}

TEST_F(Screen, TitleSets640x480WhenTheCardHasIt)
{
    start(pc_card_default());
    const std::vector<uint8_t> palette = level_palette();
    EXPECT_EQ(vidsys_start_title_screen(palette.data()), 0);
    EXPECT_EQ(vidman_screen_width(), 640);
    EXPECT_EQ(vidman_bytes_per_pixel(), 1);
}

}  // namespace
