// Palette fades (8-bit) and translation-table fades (high colour), logged
// on a virtual clock.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/video/vidsys.h"
#include "platform/common/vidman.h"
#include "tests/graphics/video/video_test_support.h"
#include "tests/support/fake_platform/fake_platform.h"

namespace {

// What the hardware receives for a white channel at intensity i.
int uploaded(int intensity) { return (255 * intensity + 128) >> 8; }

// Starts from a white palette in a 256-colour mode, so a single channel tells the intensity of
// each step. The uploads are cleared last; otherwise the one made by setting the palette would
// count as a fade step.
class PaletteFade : public ::testing::Test {
protected:
    void SetUp() override
    {
        video_stand_in_reset();
        reset_vidsys();
        vidsys_init_screen(320, 200, 256, 0);
        vidsys_set_graphics(1, 1);
        std::vector<uint8_t> white(768, 255);
        vidsys_set_palette(white.data(), 1);
        video_stand_in_state.palette_uploads.clear();
    }
};

TEST_F(PaletteFade, ShortestFadeShowsFullThenBlack)
{
    // A length of zero still shows both ends of the fade, with one wait of 0.02 s between them.
    vidsys_fade(0.0f, -1);
    EXPECT_EQ(video_stand_in_state.palette_uploads, (std::vector<int>{uploaded(255), 0}));
    EXPECT_NEAR(video_clock_waited(), 0.02, 1e-6);
}

TEST_F(PaletteFade, LongestFadeRunsFiveSecondsInSteps)
{
    // Ten seconds are cut to five. At 0.02 s a step that makes about 250 uploads, and the bounds
    // leave room for the end steps and rounding.
    vidsys_fade(10.0f, 1);
    const std::vector<int>& u = video_stand_in_state.palette_uploads;
    ASSERT_GE(u.size(), 250u);
    EXPECT_LE(u.size(), 252u);
    EXPECT_EQ(u.front(), 0);
    EXPECT_EQ(u.back(), uploaded(255));
    EXPECT_TRUE(std::is_sorted(u.begin(), u.end()));
    EXPECT_NEAR(video_clock_now(), 5.0, 0.021);
}

TEST_F(PaletteFade, SlowStepsNeedNoWaitAndAnyNegativeDirectionFadesOut)
{
    // Each timer read takes 0.1 s: the steps are the elapsed times.
    video_clock_set_steps(0.1, 0.0);
    // After 0.1 s of 0.3 s the intensity is 255 * 2 / 3 = 170, then 85, then 0. The upload rounds,
    // so 170 arrives as 169.
    vidsys_fade(0.3f, -2);
    EXPECT_EQ(video_stand_in_state.palette_uploads,
              (std::vector<int>{uploaded(255), uploaded(170), uploaded(85), 0}));
    EXPECT_EQ(video_clock_waited(), 0.0);
}

TEST(PaletteFadeNoMode, DoesNothing)
{
    video_stand_in_reset();
    reset_vidsys();
    // Without a mode the fade must return before it touches the palette or the page log.
    vidsys_fade(1.0f, -1);
    EXPECT_TRUE(video_stand_in_state.palette_uploads.empty());
    EXPECT_TRUE(video_stand_in_state.log.empty());
}

struct high_colour_case {
    const char* name;
    int direction;
    std::vector<int> reds;  // red field of a white pixel at every shown step
};

TEST(HighColourFade, StepsFollowTheClockThroughTheTranslationTable)
{
    const high_colour_case cases[] = {
        {"in", 1, {0, 6, 13, 18, 25, 31}},
        {"out", -1, {31, 25, 18, 13, 6, 0}},
        {"out by -2", -2, {31, 25, 18, 13, 6, 0}},
    };
    for (const high_colour_case& c : cases) {
        // Each case sets the mode again, because the whole flip log is compared: 0.5 s in steps of
        // 0.1 s gives six shown pictures, both ends included.
        set_test_mode(8, 4, COLOUR_CODE_64K);
        fill_target(0xFFFF);
        video_clock_set_steps(0.0, 0.1);  // every shown step takes 0.1 s
        vidsys_fade(0.5f, c.direction);
        std::vector<int> fields;
        for (int red : video_stand_in_state.flip_red)
            fields.push_back(red >> 3);
        EXPECT_EQ(fields, c.reds) << c.name;
        const std::vector<std::string>& log = video_stand_in_state.log;
        EXPECT_NE(std::find(log.begin(), log.end(), "spare_page allocate"), log.end());
        EXPECT_EQ(log.back(), "spare_page free") << c.name;
        // The page itself must be left at the end state, checked at its last pixel: white after a
        // fade in, black after a fade out.
        EXPECT_EQ(pixel16(7, 3), c.direction > 0 ? 0xFFFF : 0) << c.name;
    }
}

}  // namespace
