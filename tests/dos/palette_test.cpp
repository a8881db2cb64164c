// Palette upload to the DAC or through the VESA BIOS, fades and tints,
// and the colour tables against their rules.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_video.h"
#include "tests/dos/dos_machine.h"

namespace {

using palette_bytes = std::array<uint8_t, PALETTE_BYTES>;

// Red rises, green falls and blue steps by 7 modulo 256, so swapped channels or shifted entries
// show up. Entry 100 is 100, 155, 188.
palette_bytes test_palette()
{
    palette_bytes p;
    for (int k = 0; k < 256; ++k) {
        p[3 * k + 0] = uint8_t(k);
        p[3 * k + 1] = uint8_t(255 - k);
        p[3 * k + 2] = uint8_t((k * 7) & 0xFF);
    }
    return p;
}

// Entry k is grey k, so an index read from a table is also its brightness and can be compared with
// a computed level.
palette_bytes grey_ramp()
{
    palette_bytes p;
    for (int k = 0; k < 256; ++k)
        p[3 * k] = p[3 * k + 1] = p[3 * k + 2] = uint8_t(k);
    return p;
}

// The DAC entry the card holds, widened to 8 bits.
int dac(int index, int channel)
{
    const pc_video_state card = pc_video_get_state();
    // A 6-bit DAC that holds 50 gives 50 << 2 = 200; with 8 bits the shift is 0.
    return card.dac[index][channel] << (8 - card.dac_bits);
}

using PaletteTest = DosMachine;

struct upload_case {
    const char* name;
    pc_card_config card;
    // Goes in as the first argument of vidman_set_graphics, where 0 gives mode 13h even though the
    // test passes 640 by 480.
    int use_vesa;
    int dac_bits;       // DAC width after the upload
    bool vesa_palette;  // uploads through 4F09h
};

pc_card_config card_with(bool dac_switchable, bool palette_function)
{
    pc_card_config card = pc_card_default();
    card.dac_switchable = dac_switchable;
    card.palette_function = palette_function;
    return card;
}

TEST_F(PaletteTest, UploadReachesTheDac)
{
    const upload_case cases[] = {
        {"mode 13h", pc_card_default(), 0, 6, false},
        {"VESA 8-bit DAC", pc_card_default(), 1, 8, true},
        {"VESA DAC not switchable", card_with(false, true), 1, 6, false},
        // The DAC goes back to 6 bits for the VGA path.
        {"VESA palette function refused", card_with(true, false), 1, 6, false},
    };
    const palette_bytes palette = test_palette();
    for (const upload_case& c : cases) {
        machine_options options;
        options.card = c.card;
        start_machine(options);
        ASSERT_EQ(vidman_set_graphics(c.use_vesa, 640, 480, 0, 0, 1), 0) << c.name;
        vidman_init_palette(palette.data(), 255, 255, 255, 0.17f, 1, 0, 1, 0);
        EXPECT_EQ(pc_video_get_state().dac_bits, c.dac_bits) << c.name;
        EXPECT_EQ(platform_dos.video.vesa_palette, c.vesa_palette) << c.name;
        // Low bits are lost either to the width of the DAC or to dac_shift, whichever leaves
        // fewer. A 6-bit DAC gives 8 - 6 = 2, so 255 is expected back as 252 and 1 as 0; 8 bits
        // with a shift of 0 lose nothing.
        const int lost = 8 - std::min(c.dac_bits, 8 - platform_dos.video.dac_shift);
        for (int k : {0, 1, 100, 255})
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(dac(k, ch), (palette[3 * k + ch] >> lost) << lost) << c.name << " " << k;
        stop_machine();
    }
    start_machine();
}

TEST_F(PaletteTest, Mode13hAfterAnEightBitDac)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 0, 1), 0);
    ASSERT_EQ(vidman_set_graphics(0, 320, 200, 0, 0, 0), 0);
    vidman_init_palette(grey_ramp().data(), 255, 255, 255, 0.17f, 1, 0, 1, 0);
    // 200 is a multiple of 4, so it survives 6 bits: 200 >> 2 = 50, widened to 200 again. The same
    // 50 in a DAC left at 8 bits would read as 50.
    EXPECT_EQ(dac(200, 0), 200);
}

TEST_F(PaletteTest, RefusedPaletteFunctionFallsBackForGood)
{
    machine_options options;
    options.card = card_with(true, false);
    start_machine(options);
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 0, 1), 0);
    // Setting the mode does not reveal the refusal. The flag stays true until the first upload is
    // tried, which then clears it and sets the shift for 6-bit values.
    EXPECT_TRUE(platform_dos.video.vesa_palette);
    set_hardware_palette(test_palette().data(), 0);
    EXPECT_FALSE(platform_dos.video.vesa_palette);
    EXPECT_EQ(platform_dos.video.dac_shift, 2);
    set_hardware_palette(grey_ramp().data(), 0);
    EXPECT_EQ(dac(200, 1), 200);
}

TEST_F(PaletteTest, FadesAndTints)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 0, 1), 0);
    const palette_bytes palette = grey_ramp();
    vidman_init_palette(palette.data(), 255, 255, 255, 0.17f, 1, 1, 1, 0);
    vidman_set_palette(0);
    for (int k : {0, 128, 255})
        EXPECT_EQ(dac(k, 0), 0) << k;
    vidman_set_palette(128);
    // The fade level runs from 0 to 256, not 255, so that full brightness is exact. Here 25,728 >>
    // 8 gives 100.
    EXPECT_EQ(dac(200, 1), (200 * 128 + 128) >> 8);
    vidman_set_palette(256);
    EXPECT_EQ(dac(200, 2), 200);

    // A tint changes what the screen shows, not game_palette.
    vidman_change_palette_hue(255, 0, 255, 0.17f, 1);
    EXPECT_EQ(dac(200, 1), 0);
    EXPECT_EQ(dac(200, 0), 200);
    EXPECT_EQ(platform_common.game_palette[200][1], 200);
    EXPECT_EQ(platform_common.vidman_mode_info.green_factor, 0);
}

TEST_F(PaletteTest, HighColourFadesLeaveTheScreenAlone)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 2, 0, 1), 0);
    const palette_bytes palette = test_palette();
    vidman_init_palette(palette.data(), 255, 255, 255, 0.17f, 1, 1, 1, 0);
    const std::vector<uint16_t> before(platform_common.shade_table16,
                                       platform_common.shade_table16 + SHADE_TABLE_SIZE);
    const pc_video_state card = pc_video_get_state();
    // A 16-bit pixel carries its colour itself instead of a DAC index, so a fade to 0 must change
    // neither the DAC nor the shade table.
    vidman_set_palette(0);
    EXPECT_EQ(std::memcmp(pc_video_get_state().dac, card.dac, sizeof card.dac), 0);
    EXPECT_EQ(std::vector<uint16_t>(platform_common.shade_table16,
                                    platform_common.shade_table16 + SHADE_TABLE_SIZE),
              before);
    // A tint rebuilds shade_table16: red stays at the floor.
    vidman_change_palette_hue(0, 255, 255, 0.17f, 1);
    // With a red factor of 0 only the floor is left: 0.17 * 256 rounds to 44, and (44 * 255 + 128)
    // >> 8 is 44 again. The mask keeps the five red bits.
    EXPECT_EQ(platform_common.shade_table16[255 * 256] & 0xF800, vidman_rgb_to_pixel(44, 0, 0));
}

TEST_F(PaletteTest, ScaledPalette)
{
    const palette_bytes palette = test_palette();
    palette_bytes out;
    vidman_scale_palette(out.data(), palette.data(), 255, 255, 255);
    EXPECT_EQ(out, palette);
    vidman_scale_palette(out.data(), palette.data(), 128, 0, 255);
    for (int k = 0; k < 256; ++k) {
        // Scaling rounds to the nearest value: 200 becomes 100.39 and then 100, while 1 becomes
        // 0.502 and is rounded up to 1.
        EXPECT_EQ(out[3 * k], int(std::floor(palette[3 * k] * (128.0f / 255.0f) + 0.5f)));
        EXPECT_EQ(out[3 * k + 1], 0);
        EXPECT_EQ(out[3 * k + 2], palette[3 * k + 2]);
    }
}

TEST_F(PaletteTest, ShadeTableOfAGreyRamp)
{
    const palette_bytes palette = grey_ramp();
    std::vector<uint8_t> table(SHADE_TABLE_SIZE);
    // The table has a row of 256 darkness steps for each colour, and step 0 names the colour
    // itself. Colour 200 at step 255 is (8,800 + 128) >> 8 = 34.
    vidman_make_shade_table(table.data(), palette.data(), 0.17f);
    for (int colour = 0; colour < 256; ++colour) {
        EXPECT_EQ(table[colour * 256 + 0], colour);
        // The floor: scale 44 / 256.
        EXPECT_EQ(table[colour * 256 + 255], (44 * colour + 128) >> 8) << colour;
    }
    // Darkness grows: the shade never gets brighter.
    for (int d = 1; d < 256; ++d)
        EXPECT_LE(table[200 * 256 + d], table[200 * 256 + d - 1]);
}

// The palette has only two colours, black at 0 to 127 and white at 128 to 255, so each lookup is a
// tie that the highest index wins. With a floor of 0.0 full darkness turns white into black, hence
// 127 for entry 200.
TEST_F(PaletteTest, EqualColoursNameTheHigherIndex)
{
    palette_bytes palette{};
    for (int k = 0; k < 256; ++k)
        palette[3 * k] = palette[3 * k + 1] = palette[3 * k + 2] = uint8_t(k < 128 ? 0 : 255);
    std::vector<uint8_t> table(SHADE_TABLE_SIZE);
    vidman_make_shade_table(table.data(), palette.data(), 0.0f);
    EXPECT_EQ(table[10 * 256 + 0], 127);
    EXPECT_EQ(table[200 * 256 + 0], 255);
    EXPECT_EQ(table[200 * 256 + 255], 127);
}

TEST_F(PaletteTest, ShadeTable16)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 2, 0, 1), 0);
    const palette_bytes palette = test_palette();
    vidman_init_palette(palette.data(), 255, 255, 255, 0.17f, 1, 1, 0, 0);
    for (int colour : {0, 17, 200, 255}) {
        const uint8_t* c = palette.data() + 3 * colour;
        EXPECT_EQ(platform_common.shade_table16[colour * 256], vidman_rgb_to_pixel(c[0], c[1], c[2]))
            << colour;
        EXPECT_EQ(platform_common.shade_table16[colour * 256 + 255],
                  vidman_rgb_to_pixel((44 * c[0] + 128) >> 8, (44 * c[1] + 128) >> 8, (44 * c[2] + 128) >> 8))
            << colour;
    }
    // Factors scale the top step: half red.
    vidman_make_shade_table16(128, 255, 255, 0.17f);
    // The floor is 0.17, and the other 0.83 is scaled by the red factor, 128 of 255; 65025 is 255
    // * 255. The sum is 150.68, cut to 150, so red is (150 * 255 + 128) >> 8 = 149. Entry 255 has
    // no green, and its blue is 1785 & 0xFF = 249.
    const int s = int(std::floor(0.5f + 256.0f * (0.17f + 0.83f * 255.0f * 128.0f / 65025.0f)));
    EXPECT_EQ(platform_common.shade_table16[255 * 256],
              vidman_rgb_to_pixel((s * 255 + 128) >> 8, 0, (255 * 7) & 0xFF));
}

TEST_F(PaletteTest, InverseColormapAndGamePalette)
{
    ASSERT_EQ(vidman_set_graphics(0, 320, 200, 0, 0, 0), 0);
    palette_bytes palette{};
    // Each row is a palette index followed by red, green and blue. The other entries stay black,
    // so in this 8-bit mode each of the four colours has one exact match.
    const int entries[][4] = {{3, 255, 0, 0}, {7, 0, 255, 0}, {9, 0, 0, 255}, {11, 255, 255, 255}};
    for (const auto& e : entries) {
        palette[3 * e[0]] = uint8_t(e[1]);
        palette[3 * e[0] + 1] = uint8_t(e[2]);
        palette[3 * e[0] + 2] = uint8_t(e[3]);
    }
    vidman_init_palette(palette.data(), 255, 255, 255, 0.17f, 1, 1, 0, 0);
    for (const auto& e : entries) {
        EXPECT_EQ(vidman_rgb_to_pixel(e[1], e[2], e[3]), uint32_t(e[0]));
        EXPECT_EQ(platform_common.game_palette[e[0]][0], e[1]);
        EXPECT_EQ(platform_common.game_palette[e[0]][2], e[3]);
    }
    // Tables for another palette leave the current ones alone.
    const palette_bytes other = grey_ramp();
    uint8_t other_palette[256][4] = {};
    std::vector<uint8_t> other_shade(SHADE_TABLE_SIZE), other_inverse(INVERSE_COLORMAP_SIZE);
    vidman_make_palette_tables(other.data(), 255, 0, 255, 0.17f, 0, other_palette, other_shade.data(),
                               other_inverse.data());
    EXPECT_EQ(other_palette[100][0], 100);
    EXPECT_EQ(other_palette[100][1], 0);
    // The inverse table is indexed by five bits a channel: 100 >> 3 = 12, so the cell is 12 * 1024
    // + 12 * 32 + 12 = 12,684. It stands for the levels 96 to 103.
    EXPECT_EQ(other_inverse[(100 >> 3) * 1024 + (100 >> 3) * 32 + (100 >> 3)], 100);
    EXPECT_EQ(other_shade[100 * 256], 100);
    EXPECT_EQ(platform_common.game_palette[3][0], 255);
    EXPECT_EQ(vidman_rgb_to_pixel(255, 255, 255), 11u);
}

}  // namespace
