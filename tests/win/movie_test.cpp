// The Windows program's movies: the movie file is found along the search
// path by the data-file opener, the display area follows the movie mode's
// size (640x480 when it names none), and a cut-scene waits a quarter of a
// second after its movie.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "host/host.h"
#include "platform/common/keyboard.h"
#include "platform/common/movie_file.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "shell/config.h"
#include "shell/movie.h"
#include "tests/support/striped_movie.h"
#include "tests/support/test_resources.h"
#include "tests/win/win_fixture.h"

namespace {

class WinMovies : public WinLayer {
protected:
    void SetUp() override
    {
        WinLayer::SetUp();
        timer_init();
        InitKeyboard();
        vidsys_reset();
        ::mkdir("first", 0777);
        ::mkdir("second", 0777);
        resources_from_folders({"first", "second"});
        game_config.movies_on = 1;
    }
    void TearDown() override
    {
        movie_close();
        vidsys_reset();
        movie_mode_set(0, 0, 1);
        resource_reset();
        WinLayer::TearDown();
    }
    // The palette index at (x, y) of the page drawn last.
    static int drawn(int x, int y)
    {
        vidman_start_render();
        return vidman_pixel_address(vidman_get_target_page(), x, y)[0];
    }
    static double seconds()
    {
        timer_stamp start = timer_make_stamp(0);
        return timer_peek(&start);
    }

    temp_directory directory_;
};

TEST_F(WinMovies, TheMovieIsFoundInTheSecondDirectory)
{
    ASSERT_TRUE(write_striped_movie("second/INTRO.FLC", 64, 40, 2));
    const movie_file file = movie_file_open("INTRO.FLC");
    EXPECT_NE(file.handle, -1);
    EXPECT_GE(file.descriptor, 0);
    movie_file_close(file);
    EXPECT_EQ(movie_file_open("NONE.FLC").descriptor, -1);

    movie_mode_set(0, 0, 0);
    ASSERT_EQ(smack_init("intro.flc"), 0);
    ASSERT_EQ(movie_next_frame(), 0);
    EXPECT_EQ(drawn((640 - 64) / 2, (480 - 40) / 2), stripe(0, 0, 0));
}

TEST_F(WinMovies, TheMovieModeChoosesTheScreenAndTheArea)
{
    struct row {
        const char* name;
        int mode_width, mode_height, flag;
        int game_width, game_height, game_colours;  // the mode set before (0: none)
        int movie_width, movie_height;
        int screen_width, screen_height;
        int area_width, area_height;
    };
    const row rows[] = {
        {"no size, no flag: 640x480", 0, 0, 0, 0, 0, 0, 320, 200, 640, 480, 320, 200},
        {"no size, no flag: cut to 640x480", 0, 0, 0, 0, 0, 0, 800, 600, 640, 480, 640, 480},
        {"no size, flag, no mode: 640x480 filled", 0, 0, 1, 0, 0, 0, 320, 200, 640, 480, 640, 480},
        {"no size, flag: the game's screen", 0, 0, 1, 320, 200, 65536, 320, 200, 320, 200, 320, 200},
        {"no size, flag, game screen too small", 0, 0, 1, 320, 200, 256, 400, 300, 640, 480, 640, 480},
        {"size, no flag: the movie's own size", 800, 600, 0, 0, 0, 0, 320, 200, 800, 600, 320, 200},
        {"size, no flag: cut to the size", 640, 480, 0, 0, 0, 0, 800, 600, 640, 480, 640, 480},
        {"size and flag: filled", 640, 480, 1, 0, 0, 0, 320, 200, 640, 480, 640, 480},
    };
    for (const row& r : rows) {
        if (r.game_width) {
            const int code = r.game_colours == 256 ? COLOUR_CODE_256 : COLOUR_CODE_64K;
            ASSERT_EQ(vidman_set_graphics(1, r.game_width, r.game_height, code, 0, 0), 0) << r.name;
        }
        movie_mode_set(r.mode_width, r.mode_height, r.flag);
        ASSERT_TRUE(write_striped_movie("first/M.FLC", r.movie_width, r.movie_height, 1)) << r.name;
        ASSERT_EQ(smack_init("M.FLC"), 0) << r.name;
        EXPECT_EQ(movie_next_frame(), 1) << r.name;  // one frame: the last
        EXPECT_EQ(vidman_screen_width(), r.screen_width) << r.name;
        EXPECT_EQ(vidman_screen_height(), r.screen_height) << r.name;
        EXPECT_EQ(vidman_screen_colors(), 256) << r.name;
        // The area's corners show the movie's corners, centred; outside
        // it the screen stays clear.
        const int x0 = (r.screen_width - r.area_width) / 2, y0 = (r.screen_height - r.area_height) / 2;
        const int x1 = x0 + r.area_width - 1, y1 = y0 + r.area_height - 1;
        EXPECT_EQ(drawn(x0, y0), stripe(0, 0, 0)) << r.name;
        EXPECT_EQ(drawn(x1, y1), stripe(r.movie_width - 1, r.movie_height - 1, 0)) << r.name;
        if (x0 > 0) {
            EXPECT_EQ(drawn(x0 - 1, y0), 0) << r.name;
        }
        if (y1 + 1 < r.screen_height) {
            EXPECT_EQ(drawn(x1, y1 + 1), 0) << r.name;
        }
        movie_close();
        vidman_shutdown();
    }
}

TEST_F(WinMovies, ACutSceneWaitsAQuarterOfASecondAfterItsMovie)
{
    ASSERT_TRUE(write_striped_movie("first/M.FLC", 64, 40, 2));
    std::ofstream("first/M.FLM", std::ios::binary) << "FLIC M.FLC\r\n";
    // In the high-colour mode the fade draws into the page that the
    // cut-scene has unlocked, and waits on the counter alone.
    for (const int colours : {256, 65536}) {
        vidsys_reset();
        vidsys_init_screen(640, 480, colours, 0);
        vidsys_set_graphics(1, 1);
        for (const int movies_on : {0, 1}) {
            SCOPED_TRACE(std::to_string(colours) + " colours, movies " + std::to_string(movies_on));
            vidsys_lock_page();
            game_config.movies_on = movies_on;
            const double start = seconds();
            cutscene_play("M.FLM");
            // 0.6 s of fade, then the movie's two frames 50 ms apart and
            // the pause.
            const double expected = movies_on ? 0.6 + 0.05 + 0.25 : 0.6;
            EXPECT_NEAR(seconds() - start, expected, 0.03);
            EXPECT_EQ(vidman_screen_width(), 640);
            EXPECT_EQ(vidman_screen_colors(), colours);
            // The game's frame goes on drawing into its locked page.
            EXPECT_NE(vidman_get_target_page(), nullptr);
            vidsys_unlock_page();
        }
    }
}

}  // namespace
