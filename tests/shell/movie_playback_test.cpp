// Movie playback on the DOS video manager and the headless host on its
// virtual clock: playlists and their limits, the scaling of a frame into
// the display area, delay and fade, Esc, missing movies, movies off.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/escaped_text.h"
#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "host/host.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/entry.h"
#include "platform/pc/machine.h"
#include "shell/config.h"
#include "shell/movie.h"
#include "tests/support/exit_trap.h"
#include "tests/support/headless_dos/headless_dos.h"
#include "tests/support/striped_movie.h"
#include "tests/support/test_files.h"
#include "tests/support/test_resources.h"
#include "tools/writers/recording_writer.h"

namespace {

class MoviePlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_dos_start();
        // Frame pacing, delays and fades wait on the machine's virtual
        // clock, measured here; Esc reaches the game through the keyboard
        // handler.
        timer_init();
        InitKeyboard();
        vidsys_reset();
        resources_from_folders({"."});
        game_config.movies_on = 1;
        movie_mode_set(0, 0, 0);
    }
    void TearDown() override
    {
        movie_close();
        DeinitKeyboard();
        platform_dos_reset();
        pc_machine_shutdown();
        vidsys_reset();
        movie_mode_set(0, 0, 1);
        game_config.movies_on = 1;
        resource_reset();
    }
    static void write_movie(const std::string& name, int w, int h, int frames)
    {
        ASSERT_TRUE(write_striped_movie(name, w, h, frames));
    }
    static void write_playlist(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
    // The palette index at (x, y) of the page drawn last.
    static int drawn(int x, int y) { return vidman_pixel_address(vidman_get_target_page(), x, y)[0]; }
    static double seconds() { return double(pc_time_ns()) * 1e-9; }
    // The frame step's marks and key batch before a frame's work, and its
    // end mark after it, recording or playing back.
    static void frame_begin(int frame, bool recording)
    {
        RecordPlaybackSetFrame(frame);
        if (recording)
            RecordStartFrame(frame);
        else
            PlaybackStartFrame(frame);
        UpdateKeyboard();
    }
    static void frame_end(int frame, bool recording)
    {
        float frame_time = 1.0f / 30.0f;
        if (recording)
            RecordEndFrame(frame, frame_time);
        else
            PlaybackEndFrame(frame, &frame_time);
    }

    exit_trap trap_;
};

TEST_F(MoviePlayback, ScaleMapsFollowTheAccumulator)
{
    struct row {
        int from, to;
        std::vector<int> first;  // the map's first entries
    };
    const row rows[] = {
        {240, 200, {0, 1, 2, 4, 5, 6, 7, 8, 10, 11}},  // every sixth row dropped
        {320, 640, {0, 0, 1, 1, 2, 2, 3, 3}},          // every pixel doubled
        {200, 480, {0, 0, 1, 1, 1, 2, 2, 3, 3, 3}},    // runs of 2 and 3
        {320, 320, {0, 1, 2, 3}},
    };
    for (const row& r : rows) {
        const std::vector<int> map = movie_scale_map(r.from, r.to);
        ASSERT_EQ(int(map.size()), r.to);
        EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + std::ptrdiff_t(r.first.size())), r.first)
            << r.from << " -> " << r.to;
        EXPECT_EQ(map.back(), r.from - 1) << r.from << " -> " << r.to;
        EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
    }
}

TEST_F(MoviePlayback, PlaylistValuesAreClampedAndTheLastFlicWins)
{
    struct row {
        const char* text;
        const char* flic;
        float fade, delay, volume;
    };
    const row rows[] = {
        {"FLIC A.FLC\r\nFADE 5\r\nDELAY 10\r\n", "A.FLC", 2.0f, 8.0f, 0.0f},
        {"FLIC A.FLC\r\nFADE -1\r\nDELAY -3\r\nVOLUME 0.5\r\n", "A.FLC", 0.0f, 0.0f, 0.5f},
        {"FLIC A.FLC\r\nFLIC B.FLC\r\nfade 1\r\nOTHER 2\r\nFADE\r\n", "B.FLC", 0.0f, 0.0f, 0.0f},
        {"FLIC C.FLC", "C.FLC", 0.0f, 0.0f, 0.0f},                        // last line without a line end
        {"FLIC D.FLC\rFADE 1\rVOLUME 0.5\r", "D.FLC", 1.0f, 0.0f, 0.5f},  // CR alone
        {"FLIC E.FLC\nFADE 1\r\nDELAY 2\rVOLUME 0.25", "E.FLC", 1.0f, 2.0f, 0.25f},
    };
    for (const row& r : rows) {
        write_playlist("T.FLM", r.text);
        movie_playlist list;
        ASSERT_TRUE(movie_playlist_read("T.FLM", &list)) << r.text;
        EXPECT_EQ(list.flic, r.flic) << r.text;
        EXPECT_FLOAT_EQ(list.fade, r.fade) << r.text;
        EXPECT_FLOAT_EQ(list.delay, r.delay) << r.text;
        EXPECT_FLOAT_EQ(list.volume, r.volume) << r.text;
    }
    movie_playlist list;
    EXPECT_FALSE(movie_playlist_read("MISSING.FLM", &list));
    // A playlist without FLIC names its file, whole however long the
    // name (here four characters a byte as shown: past the 1024 bytes a
    // report is formatted in).
    for (const std::string& name : {std::string("NOFLIC.FLM"), std::string(250, '\x1b') + ".FLM"}) {
        write_playlist(name, "FADE 1\r\n");
        try {
            fli_play(name.c_str());
            ADD_FAILURE() << "a playlist without FLIC is fatal";
        } catch (const platform_exit_landing& landing) {
            EXPECT_EQ(landing.code, 1);
            EXPECT_EQ(error_report_text(), "fli_play: FLM file with no FLIC\nfile " + escaped_text(name));
        }
        std::remove(name.c_str());
    }
}

// A playlist's line is one line however long: a long one is neither cut
// into two (its tail read as a FLIC line) nor taken; a movie's name longer
// than a resource's, or one a NUL byte would cut, is refused where it is.
TEST_F(MoviePlayback, PlaylistLinesAreWholeAndTheirFaultsSayWhere)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        const char* message;
    } rows[] = {
        {"FLIC A.FLC\r\n# " + std::string(252, '-') + "\r\nFLIC ABCDEFGHIJKL.FLC\r\n",
         "resource name longer than 15 characters: \"ABCDEFGHIJKL.FLC\"\nfile LONG.FLM line 3"},
        {"FADE 1\r\nVOLUME " + std::string(240, '0') + "1FLIC B.FLC\r\n",
         "ERROR: a line longer than 254 characters\nfile LONG.FLM line 2"},
        {"FLIC A.FLC\rFLIC B.F\0LC\r"s,
         "ERROR: a NUL byte in the line \"FLIC B.F\\x00LC\"\nfile LONG.FLM line 2"},
    };
    for (const auto& r : rows) {
        write_playlist("LONG.FLM", r.text);
        movie_playlist list;
        const trapped_exit e = run_to_exit([&] { movie_playlist_read("LONG.FLM", &list); });
        EXPECT_EQ(e.message, r.message) << r.text;
    }
    // 254 characters are a line the player takes; the line after it is
    // read as the line it is.
    write_playlist("LONG.FLM", "VOLUME 0.5" + std::string(244, ' ') + "\nFLIC C.FLC\n");
    movie_playlist list;
    ASSERT_TRUE(movie_playlist_read("LONG.FLM", &list));
    EXPECT_EQ(list.flic, "C.FLC");
    EXPECT_FLOAT_EQ(list.volume, 0.5f);
}

TEST_F(MoviePlayback, TallMovieIsShrunkIntoTheStandardMode)
{
    write_movie("TALL.FLC", 320, 240, 2);
    ASSERT_EQ(smack_init("tall.flc"), 0);  // upper-cased
    EXPECT_EQ(movie_next_frame(), 0);
    ASSERT_EQ(vidman_screen_width(), 320);
    ASSERT_EQ(vidman_screen_height(), 200);
    const std::vector<int> rows = movie_scale_map(240, 200);
    for (int y : {0, 5, 99, 199})
        for (int x : {0, 17, 319})
            EXPECT_EQ(drawn(x, y), stripe(x, rows[size_t(y)], 0)) << x << "," << y;
    EXPECT_EQ(movie_next_frame(), 1);  // the last frame
    EXPECT_EQ(drawn(17, 199), stripe(17, rows[199], 1));
}

TEST_F(MoviePlayback, SmallMovieIsDoubledOnALargeScreen)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 0, 0), 0);
    movie_mode_set(640, 480, 1);
    write_movie("SMALL.FLC", 320, 200, 3);
    ASSERT_EQ(smack_init("SMALL.FLC"), 0);
    ASSERT_EQ(movie_next_frame(), 0);
    ASSERT_EQ(movie_next_frame(), 0);
    ASSERT_EQ(vidman_screen_width(), 640);
    const std::vector<int> rows = movie_scale_map(200, 480);
    for (int y : {0, 1, 2, 240, 479})
        for (int x : {0, 1, 2, 3, 639})
            EXPECT_EQ(drawn(x, y), stripe(x / 2, rows[size_t(y)], 1)) << x << "," << y;
}

TEST_F(MoviePlayback, SmallMovieIsCentredAtItsOwnSize)
{
    write_movie("TINY.FLC", 64, 40, 2);
    ASSERT_EQ(smack_init("TINY.FLC"), 0);
    ASSERT_EQ(movie_next_frame(), 0);
    // (320 - 64) / 2, (200 - 40) / 2
    EXPECT_EQ(drawn(128, 80), stripe(0, 0, 0));
    EXPECT_EQ(drawn(128 + 63, 80 + 39), stripe(63, 39, 0));
    EXPECT_EQ(drawn(127, 80), 0);
    EXPECT_EQ(drawn(128, 79), 0);
}

TEST_F(MoviePlayback, DelayAndFadeFollowAMovieThatEnds)
{
    write_movie("M.FLC", 64, 40, 4);
    write_playlist("SLOW.FLM", "FLIC M.FLC\r\nDELAY 3\r\nFADE 1\r\n");
    const double start = seconds();
    EXPECT_EQ(fli_play("SLOW.FLM"), 0);
    // Four frames of 50 ms, then 3 s of delay and a 1 s fade.
    EXPECT_GE(seconds() - start, 4.1);
    EXPECT_LT(seconds() - start, 4.6);
    EXPECT_EQ(platform_common.movie_playing, 0);
}

TEST_F(MoviePlayback, EscStopsAtOnceWithoutDelayOrFade)
{
    write_movie("M.FLC", 64, 40, 40);
    write_playlist("SLOW.FLM", "FLIC M.FLC\r\nDELAY 8\r\nFADE 2\r\n");
    pc_feed_scancode(0x01);  // Esc down
    const double start = seconds();
    EXPECT_EQ(fli_play("SLOW.FLM"), 0);
    EXPECT_LT(seconds() - start, 0.5);
    EXPECT_EQ(platform_common.movie_playing, 0);
}

TEST_F(MoviePlayback, MissingOrDamagedMoviesAreSkipped)
{
    write_playlist("GONE.FLM", "FLIC GONE.FLC\r\n");
    EXPECT_EQ(fli_play("GONE.FLM"), -1);
    EXPECT_EQ(fli_play("NOLIST.FLM"), 0);  // no playlist: nothing at all
    std::ofstream("BAD.FLC", std::ios::binary) << "not a movie";
    write_playlist("BAD.FLM", "FLIC BAD.FLC\r\n");
    EXPECT_EQ(fli_play("BAD.FLM"), -1);
    EXPECT_EQ(platform_common.movie_playing, 0);
}

TEST_F(MoviePlayback, DemoWorldMoviesPlayToTheirEnd)
{
    // Every playlist of the demo world, read from its archive, plays its
    // movie frame by frame at 66 ms a frame, then waits and fades as the
    // playlist says (in the standard mode, set beforehand).
    struct row {
        const char* playlist;
        int frames;
        double delay_and_fade;
    };
    const row rows[] = {
        {"drelix.flm", 48, 2.0},   {"w1start.flm", 30, 1.0},  {"lvend.flm", 30, 1.0},
        {"vekdrown.flm", 30, 0.5}, {"vekfaint.flm", 30, 0.5}, {"final.flm", 60, 3.5},
    };
    current_folder data(VURDA_SHELL_DATA_DIR);
    resources_from_archives("main.wpr");
    ASSERT_NE(resource_state.main_archive, nullptr);
    ASSERT_EQ(vidman_set_graphics(0, 320, 200, COLOUR_CODE_256, 0, 0), 0);
    for (const row& r : rows) {
        const double start = seconds();
        EXPECT_EQ(fli_play(r.playlist), 0) << r.playlist;
        const double expected = (r.frames - 1) * 0.066 + r.delay_and_fade;
        EXPECT_NEAR(seconds() - start, expected, 0.05) << r.playlist;
        EXPECT_EQ(platform_common.movie_playing, 0);
    }
    resource_reset();
}

TEST_F(MoviePlayback, CutScenesGiveTheGameItsModeAndViewBack)
{
    write_movie("M.FLC", 64, 40, 2);
    write_playlist("M.FLM", "FLIC M.FLC\r\nDELAY 8\r\n");
    game_config.movies_on = 0;
    double start = seconds();
    EXPECT_EQ(fli_play("M.FLM"), 0);  // movies off: nothing at all
    EXPECT_LT(seconds() - start, 0.01);

    // The game's 640x480 mode and a smaller view come back whether the
    // movie plays in its 320x200 mode or movies are off. Either way the
    // screen fades out over 0.6 s first (the high-colour fade, on the
    // virtual clock too, shows black at its last step a little before);
    // the movie adds its 8 s delay and two mode changes of 0.3 s each.
    struct row {
        int colours;
        int movies_on;
        double least_seconds, most_seconds;
    };
    for (const row r : {row{256, 0, 0.6, 0.7}, row{256, 1, 9.2, 9.4}, row{65536, 0, 0.58, 0.7},
                        row{65536, 1, 9.18, 9.4}}) {
        SCOPED_TRACE(r.colours);
        game_config.movies_on = r.movies_on;
        vidsys_reset();
        vidsys_init_screen(640, 480, r.colours, 0);
        vidsys_set_graphics(1, 1);
        vidsys.view_width = 400;
        vidsys.view_height = 300;
        vidsys_lock_page();
        start = seconds();
        cutscene_play("M.FLM");
        EXPECT_GE(seconds() - start, r.least_seconds) << r.movies_on;
        EXPECT_LT(seconds() - start, r.most_seconds) << r.movies_on;
        EXPECT_EQ(vidman_screen_width(), 640) << r.movies_on;
        EXPECT_EQ(vidman_screen_height(), 480) << r.movies_on;
        EXPECT_EQ(vidman_screen_colors(), r.colours) << r.movies_on;
        EXPECT_EQ(vidsys.view_width, 400) << r.movies_on;
        EXPECT_EQ(vidsys.view_height, 300) << r.movies_on;
        vidsys_unlock_page();
    }
}

// A cut-scene inside a recorded frame reads one key batch for every frame
// of its movie and one as it flushes the keyboard. A demo script that
// names the cut-scene writes the same bytes as the game's recorder, and
// the recording plays back; without the cut-scene line it falls out of
// step in the movie.
TEST_F(MoviePlayback, DemoScriptCutScenesWriteWhatTheGameRecords)
{
    write_movie("M.FLC", 64, 40, 5);
    write_playlist("M.FLM", "FLIC M.FLC\r\n");
    // Frames 2 and 3 play the cut-scene, frame 3 with movies off.
    const auto run_frames = [&](bool recording) {
        for (int frame = 1; frame <= 4; ++frame) {
            frame_begin(frame, recording);
            if (frame == 2 || frame == 3) {
                game_config.movies_on = frame == 2;
                cutscene_play("M.FLM");
            }
            frame_end(frame, recording);
        }
    };
    // The game's screen, which the cut-scene gives back.
    vidsys_init_screen(320, 200, 256, 0);
    vidsys_set_graphics(1, 1);
    vidsys_lock_page();
    RecordInit("game.rec");
    run_frames(true);
    RecordPlaybackDeinit();

    const demo_movie_frames movie_frames = [](const std::string& name) {
        return name == "M.FLC" ? 5 : throw std::runtime_error("no such movie");
    };
    const std::string script = "2 cutscene M.FLC\n3 cutscene 0\nEND 4\n";
    const std::vector<uint8_t> written = demo_recording_bytes(demo_script_parse(script, movie_frames));
    std::ifstream in("game.rec", std::ios::binary);
    const std::vector<uint8_t> recorded{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, recorded);

    for (const std::string& lines : {script, std::string("3 cutscene 0\nEND 4\n")}) {
        const std::vector<uint8_t> bytes = demo_recording_bytes(demo_script_parse(lines, movie_frames));
        std::ofstream("demo.rec", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        PlaybackInit("demo.rec");
        if (lines == script) {
            run_frames(false);
        } else {
            // Frame 2's own batch ends at 38; the cut-scene's first read finds "EF".
            try {
                run_frames(false);
                ADD_FAILURE() << "a recording without the cut-scene plays";
            } catch (const platform_exit_landing& landing) {
                EXPECT_EQ(landing.code, 1);
                EXPECT_STREQ(error_report_text(),
                             "UpdateKeyboard: Out of sync around file pos 44\nfile demo.rec byte 44");
            }
            platform_common.movie_playing = 0;
        }
        RecordPlaybackDeinit();
    }
    vidsys_unlock_page();
}

// A playback gives the recorded run whatever the videos setting is now: a
// movie the recording played is read through, for the frames it played
// (shown, with its 2 s delay, with videos on; unseen with them off); one
// it did not play is passed over. An Esc that stopped the movie and two
// cut-scenes in one frame keep each movie's batches apart.
TEST_F(MoviePlayback, PlaybackFollowsTheRecordingWhateverTheVideosSetting)
{
    write_movie("M.FLC", 64, 40, 5);
    write_playlist("M.FLM", "FLIC M.FLC\r\nDELAY 2\r\n");
    vidsys_init_screen(320, 200, 256, 0);
    vidsys_set_graphics(1, 1);
    vidsys_lock_page();
    struct row {
        const char* name;
        int recorded_on;
        int cutscenes;
        bool escape;  // Esc pressed as each movie starts
    };
    const row rows[] = {
        {"made with videos on", 1, 1, false},        {"made with videos off", 0, 1, false},
        {"Esc stopped the movie", 1, 1, true},       {"two cut-scenes in a frame", 1, 2, false},
        {"two cut-scenes, videos off", 0, 2, false},
    };
    // Frame 2 plays the cut-scenes; returns the seconds they took.
    const auto run_frames = [](const row& r, bool recording) {
        double took = 0;
        for (int frame = 1; frame <= 3; ++frame) {
            frame_begin(frame, recording);
            const double start = seconds();
            for (int i = 0; frame == 2 && i < r.cutscenes; ++i) {
                if (r.escape && recording)
                    pc_feed_scancode(0x01);
                cutscene_play("M.FLM");
                if (r.escape && recording)
                    pc_feed_scancode(0x81);
            }
            took += seconds() - start;
            frame_end(frame, recording);
        }
        return took;
    };
    for (const row& r : rows) {
        game_config.movies_on = r.recorded_on;
        RecordInit("run.rec");
        run_frames(r, true);
        RecordPlaybackDeinit();
        for (const int played_on : {0, 1}) {
            SCOPED_TRACE(std::string(r.name) +
                         (played_on ? ", played with videos on" : ", played with them off"));
            game_config.movies_on = played_on;
            PlaybackInit("run.rec");
            try {
                const double took = run_frames(r, false);
                const bool shown = played_on && r.recorded_on && !r.escape;
                if (shown)
                    EXPECT_GE(took, 2.0 * r.cutscenes);
                else
                    EXPECT_LT(took, 2.0);
                EXPECT_EQ(std::fgetc(record_file()), EOF) << "the playback is at the recording's end";
            } catch (const platform_exit_landing&) {
                ADD_FAILURE() << error_report_text();
                platform_common.movie_playing = 0;
            }
            RecordPlaybackDeinit();
        }
    }
    vidsys_unlock_page();
}

}  // namespace
