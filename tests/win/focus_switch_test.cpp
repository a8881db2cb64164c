// A focus switch at any moment never ends the game: the screen's surfaces
// that another application took are taken back before anything is drawn
// to them, in a frame and outside one (every copy, flip, clear and mode
// set a death's fade, a movie or a menu makes), and while the other
// application still has the screen nothing is drawn there.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/common/common_state.h"
#include "platform/common/exit_landing.h"
#include "platform/common/vidman.h"
#include "platform/win/win_platform.h"
#include "platform/win/win_video.h"
#include "platform/win32/desktop.h"
#include "platform/win32/surfaces.h"
#include "platform/win32/system.h"
#include "tests/win/win_fixture.h"

namespace {

// "caption: text" of the fatal box fn ended in, or "" when it returned.
std::string fatal_box_of(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform_exit_landing&) {
        const auto& boxes = win32_message_boxes();
        return boxes.empty() ? "(no box)" : boxes.back().caption + ": " + boxes.back().text;
    }
    return "";
}

// Fills the draw target with a picture that no clear leaves.
void draw_picture()
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    vidman_start_render();
    uint8_t* page = vidman_get_target_page();
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width * m.bytes_per_pixel; ++x)
            page[y * m.bytes_per_line + x] = uint8_t((x + 3 * y) % 250 + 1);
    vidman_end_render();
}

bool all_zero(const std::vector<uint8_t>& pixels)
{
    for (const uint8_t p : pixels)
        if (p)
            return false;
    return !pixels.empty();
}

struct screen_mode {
    const char* name;
    int width, height, colour_code, flip;
};

// The modes the games are played in: 8-bit without and with mode X, 15
// and 16 bits, with a plain and a flipping primary surface.
const screen_mode focus_modes[] = {
    {"320x200x256", 320, 200, COLOUR_CODE_256, 0},
    {"320x240x256 (mode X)", 320, 240, COLOUR_CODE_256, 0},
    {"640x480x32768", 640, 480, COLOUR_CODE_32K, 0},
    {"640x480x65536", 640, 480, COLOUR_CODE_64K, 0},
    {"640x480x65536 flipped", 640, 480, COLOUR_CODE_64K, 1},
};

void set_focus_mode(const screen_mode& m)
{
    vidman_set_graphics(1, m.width, m.height, m.colour_code, m.flip, 1);
}

// What each drawing of the screen outside a frame leaves on it.
enum class shows { picture, black };
struct screen_drawing {
    const char* name;
    std::function<void(const screen_mode&)> draw;
    shows result;
};

const std::vector<screen_drawing>& screen_drawings()
{
    static const std::vector<screen_drawing> drawings = {
        {"whole-screen flip", [](const screen_mode&) { vidman_page_flip(1, 0, 0, 0, 0); }, shows::picture},
        // The screen came back empty: the rest of it is shown too.
        {"view flip", [](const screen_mode&) { vidman_page_flip(0, 10, 10, 99, 59); }, shows::picture},
        {"unhide", [](const screen_mode&) { vidman_unhide_area(10, 10, 19, 19); }, shows::picture},
        {"clear", [](const screen_mode&) { vidman_clear_screen(1, 1); }, shows::black},
        {"clear of the screen", [](const screen_mode&) { vidman_clear_screen(0, 1); }, shows::black},
        {"the same mode again", [](const screen_mode& m) { set_focus_mode(m); }, shows::black},
        {"another mode", [](const screen_mode&) { vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 0, 1); },
         shows::black},
    };
    return drawings;
}

class FocusSwitch : public WinLayer {};

TEST_F(FocusSwitch, EveryDrawingOfTheScreenTakesItsLostSurfacesBackFirst)
{
    for (const screen_mode& m : focus_modes)
        for (const screen_drawing& d : screen_drawings()) {
            SCOPED_TRACE(std::string(m.name) + ", " + d.name);
            set_focus_mode(m);
            draw_picture();
            vidman_page_flip(1, 0, 0, 0, 0);
            // The user switches to another window and back.
            win32_set_focus(false);
            win32_set_focus(true);
            ASSERT_EQ(vidman_pages_lost(), 1);
            EXPECT_EQ(fatal_box_of([&] { d.draw(m); }), "");
            EXPECT_EQ(vidman_pages_lost(), 0);
            if (d.result == shows::picture) {
                EXPECT_EQ(surf_front_pixels(), target_page_bytes());
            } else {
                EXPECT_TRUE(all_zero(surf_front_pixels()));
            }
            // Both pages of a flipping screen hold the picture shown.
            if ((m.flip || m.height == 240) && std::string(d.name) != "another mode") {
                EXPECT_EQ(surf_front_pixels(), surf_back_pixels());
            }
        }
}

TEST_F(FocusSwitch, WhileAnotherWindowHasTheScreenNothingIsDrawnThere)
{
    for (const screen_mode& m : focus_modes) {
        SCOPED_TRACE(m.name);
        set_focus_mode(m);
        draw_picture();
        vidman_page_flip(1, 0, 0, 0, 0);
        win32_set_focus(false);
        const int presents = surf_view().presents;
        for (const screen_drawing& d : screen_drawings()) {
            // A mode set makes surfaces anew.
            if (std::string(d.name).find("mode") != std::string::npos)
                continue;
            EXPECT_EQ(fatal_box_of([&] { d.draw(m); }), "") << d.name;
        }
        // A frame begins: the whole screen is drawn again once it is back.
        EXPECT_EQ(fatal_box_of([] { EXPECT_EQ(restore_lost_pages(), 1); }), "");
        EXPECT_EQ(surf_view().presents, presents);
        draw_picture();
        win32_set_focus(true);
        vidman_page_flip(0, 10, 10, 19, 19);
        EXPECT_EQ(surf_front_pixels(), target_page_bytes());
        EXPECT_EQ(restore_lost_pages(), 0);
    }
}

}  // namespace
