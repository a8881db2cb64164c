// Inventory icons loaded as a level loads them (its loading screen's
// 256-colour mode and palette up) and drawn in the game's mode of each
// depth: the panel shows the icon's own colours; in a reduced view each
// frame is drawn on a cell tiled again over its whole height.
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/inventory.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bitmap/image_list.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_platform/fake_platform.h"
#include "tools/writers/bmp_writer.h"
#include "world/classes/pickup.h"

namespace {

using rgb = std::array<int, 3>;

// The icon's bands of two rows each, from the top; black is transparent.
// Every channel is a multiple of 8, so that 5-5-5 and 5-6-5 keep it.
const rgb BANDS[] = {{248, 0, 0}, {0, 248, 0}, {0, 0, 0}, {0, 0, 248}, {136, 64, 200}};
constexpr int ICON_WIDTH = 4;
constexpr int BAND_ROWS = 2;
constexpr int ICON_HEIGHT = 5 * BAND_ROWS;
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

// Writes BANDS.BMP (24-bit, rows bottom first) and GEMICON.iil naming it.
void write_icon_files()
{
    bmp_image image;
    image.width = ICON_WIDTH;
    image.height = ICON_HEIGHT;
    image.bits = 24;
    for (int row = ICON_HEIGHT - 1; row >= 0; --row)
        for (int x = 0; x < ICON_WIDTH; ++x) {
            const rgb& c = BANDS[row / BAND_ROWS];
            image.pixels.insert(image.pixels.end(), {uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0])});
        }
    const std::vector<uint8_t> bytes = bmp_file_bytes(image);
    std::remove("BANDS.BM_");
    std::ofstream("BANDS.BMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream("GEMICON.iil", std::ios::binary) << "BANDS\r\n";
}

// The level palette ({blue, green, red}): dark greys, with the band
// colours at 20 and on; the loading screen's palette is the same reversed,
// so that an icon converted with it names other entries of the level's.
std::vector<uint8_t> level_palette()
{
    std::vector<uint8_t> bgr(PALETTE_BYTES);
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        bgr[size_t(3 * i)] = bgr[size_t(3 * i + 1)] = bgr[size_t(3 * i + 2)] = uint8_t(i / 4);
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < 3; ++c)
            bgr[size_t(3 * (20 + k) + c)] = uint8_t(BANDS[k][size_t(2 - c)]);
    return bgr;
}

std::vector<uint8_t> reversed(const std::vector<uint8_t>& bgr)
{
    std::vector<uint8_t> out(bgr.size());
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        std::memcpy(&out[size_t(3 * i)], &bgr[size_t(3 * (PALETTE_ENTRIES - 1 - i))], 3);
    return out;
}

// The colour the screen shows at (x, y): through the level palette in
// 8-bit modes, unpacked from the pixel in the others.
rgb shown(int x, int y, const std::vector<uint8_t>& level)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    const uint8_t* p = m.target_page_ptr + y * m.bytes_per_line + x * m.bytes_per_pixel;
    if (m.bytes_per_pixel == 1)
        return {level[size_t(3 * *p + 2)], level[size_t(3 * *p + 1)], level[size_t(3 * *p)]};
    uint16_t v;
    std::memcpy(&v, p, 2);
    rgb c{};
    vidsys_pixel_to_rgb(&c[0], &c[1], &c[2], v);
    return c;
}

class inventory_icon : public actors_test {
protected:
    void TearDown() override
    {
        vidsys_reset();
        video_stand_in_reset();
        actors_test::TearDown();
    }
};

TEST_F(inventory_icon, an_icon_loaded_under_the_loading_screen_shows_its_colours_in_every_depth)
{
    write_icon_files();
    const std::vector<uint8_t> level = level_palette();
    const std::vector<uint8_t> loading = reversed(level);
    struct depth_case {
        int colours;
        int colour_code;
    };
    const depth_case cases[] = {{256, COLOUR_CODE_256}, {32768, COLOUR_CODE_32K}, {65536, COLOUR_CODE_64K}};
    for (const depth_case& c : cases) {
        SCOPED_TRACE(c.colours);
        // The level start: the game's mode with the level palette, then the
        // loading screen over it while the level's objects are made.
        video_stand_in_reset();
        vidsys_reset();
        video_stand_in_state.vesa_modes = {{SCREEN_WIDTH, SCREEN_HEIGHT, c.colour_code},
                                           {640, 480, COLOUR_CODE_256}};
        vidsys_init_screen(SCREEN_WIDTH, SCREEN_HEIGHT, c.colours, 0);
        vidsys_set_graphics(0, 0);
        vidsys_set_palette(level.data(), 1);
        vidsys_start_title_screen(loading.data());
        pickup_def gem{};
        std::strcpy(gem.name, "GEM");
        gem.id = item_name_hash(gem.name);
        gem.sound = -1;
        gem.icon = image_list_load("GEMICON");
        vidsys_end_title_screen();
        ASSERT_EQ(vidman_screen_colors(), c.colours);

        vidsys_lock_page();
        inventory_init();
        inventory_add(&gem);
        ASSERT_EQ(inventory_draw(DT), 1);
        // The first slot's cell: x = 320 - 33, y = 0.8 of the height; the
        // icon at 0.85 of its size relative to 320 x 200 keeps its rows.
        const int x0 = SCREEN_WIDTH - 33, y0 = SCREEN_HEIGHT * 8 / 10;
        int w = 0, h = 0;
        bitmap_scaled_size(ICON_WIDTH, ICON_HEIGHT, &w, &h, 0.85f, 1);
        ASSERT_EQ(h, ICON_HEIGHT);
        std::vector<std::string> wrong;
        for (int y = y0 - 2; y < y0 + h + 2; ++y)
            for (int x = x0 - 2; x < x0 + w + 2; ++x) {
                const bool on_icon = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
                // Black: the page as the mode set left it, under the icon's
                // transparent band too.
                const rgb expected = on_icon ? BANDS[(y - y0) / BAND_ROWS] : rgb{0, 0, 0};
                const rgb got = shown(x, y, level);
                if (got != expected)
                    wrong.push_back(std::to_string(x) + "," + std::to_string(y) + " shows " +
                                    std::to_string(got[0]) + " " + std::to_string(got[1]) + " " +
                                    std::to_string(got[2]));
            }
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels wrong, the first at " << wrong.front();
        vidsys_unlock_page();
        inventory_free();
    }
}

// Fills a new bitmap of the mode's depth with one palette index.
bitmap* solid(int width, int height, uint8_t index)
{
    bitmap* b = bitmap_alloc(width, height, pixel_depth::bits8);
    std::memset(b->pixels, index, size_t(width) * size_t(height));
    return b;
}

TEST_F(inventory_icon, a_reduced_view_tiles_the_whole_cell_under_each_icon_frame)
{
    // 320 x 240: a cell of 32 x 32 pixels of 320 x 200 is 30 wide and 36
    // high (0.95 of 32 x 38), and a frame of 8 x 32 is drawn 7 x 33.
    video_stand_in_reset();
    vidsys_reset();
    video_stand_in_state.vesa_modes = {{SCREEN_WIDTH, SCREEN_HEIGHT, COLOUR_CODE_256}};
    vidsys_init_screen(SCREEN_WIDTH, SCREEN_HEIGHT, 256, 0);
    vidsys_set_graphics(0, 0);
    vidsys_default_view();
    bitmap* tile = solid(1, 1, 9);
    vidsys.border.backtile = tile;
    bitmap* tall = solid(8, 32, 5);
    bitmap* small = solid(1, 1, 6);
    bitmap_list frames[2] = {{tall, &frames[1]}, {small, &frames[0]}};
    pickup_def lamp{};
    std::strcpy(lamp.name, "LAMP");
    lamp.id = item_name_hash(lamp.name);
    lamp.sound = -1;
    lamp.icon = &frames[0];

    vidsys_lock_page();
    vidsys_clip_to_view(0);
    inventory_init();
    inventory_add(&lamp);
    // One animation step a draw: the tall frame, then the small one.
    ASSERT_EQ(inventory_draw(0.05f), 1);
    ASSERT_EQ(inventory_draw(0.05f), 1);
    const int x0 = SCREEN_WIDTH - 33, y0 = SCREEN_HEIGHT * 8 / 10;
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    std::vector<std::string> left_over;
    for (int y = y0; y < y0 + 33; ++y)
        for (int x = x0; x < x0 + 7; ++x) {
            const int expected = x == x0 && y == y0 ? 6 : 9;
            if (m.target_page_ptr[y * m.bytes_per_line + x] != expected)
                left_over.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_TRUE(left_over.empty()) << left_over.size() << " pixels not tiled again, the first at "
                                   << left_over.front();
    vidsys_unlock_page();
    vidsys.border.backtile = nullptr;
    free_bitmap(tile);
    free_bitmap(tall);
    free_bitmap(small);
}

// An icon list's lines are read whole: a comment to its end, each line at
// the number an editor shows, and a picture line longer than 199
// characters refused at its own line rather than read as the next ones.
TEST_F(inventory_icon, a_long_line_of_an_icon_list_is_one_line)
{
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } rows[] = {
        {"LCOMM", "# " + std::string(400, 'B') + "\r\n", "LCOMM.iil names no bitmap"},
        {"LDATA", "# icons\r\nBANDS" + std::string(300, ' ') + "X\r\n",
         "ERROR: a line longer than 199 characters\nfile LDATA.iil line 2"},
        {"LNUL", "BAN" + std::string(1, '\0') + "DS\r\n",
         "ERROR: a NUL byte in the line \"BAN\\x00DS\"\nfile LNUL.iil line 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(std::string(row.name) + ".iil", std::ios::binary) << row.text;
        EXPECT_FATAL(image_list_load(row.name), row.message);
    }
}

}  // namespace
