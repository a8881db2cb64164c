// The player shell run by key scripts on a headless PC in a folder of its
// own: a new player, the world select with its bonus question, the demo,
// the player menu's scrolling and deletion, name entry, QUIT; the shell's
// menus against golden pictures in English and German.
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/byte_order.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "platform/pc/machine.h"
#include "shell/level.h"
#include "shell/menus.h"
#include "shell/player_files.h"
#include "shell/player_shell.h"
#include "shell/shell_run.h"
#include "shell/startup.h"
#include "shell/view_size.h"
#include "shell/world_list.h"
#include "tests/shell/screen_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Frames of the menus, each taken at its third pass, in the order shown.
std::vector<host_rgb_image> menu_frames;

void keep_menu_frame(const menu_block*, int pass)
{
    // Passes count from 0, so 2 is the third. Testing for equality adds one picture per showing,
    // however long the menu stays up, and the tests that index menu_frames depend on that count.
    if (pass == 2)
        menu_frames.push_back(pc_host().last_frame());
}

// Key names one second apart (machine time), the first once the machine
// has measured its clock and the shell shows its first screen.
std::string key_script_of(const std::vector<const char*>& keys)
{
    // {"Enter", "Esc"} becomes "5000 tap Enter\n6000 tap Esc\n". An empty list gives an empty
    // script, for tests that press nothing.
    std::string text;
    int ms = 5000;
    for (const char* key : keys) {
        text += std::to_string(ms) + " tap " + key + "\n";
        ms += 1000;
    }
    return text;
}

// A test calls start() first, then writes the player files it needs, then runs the shell. Tests
// that loop over cases stop the screen themselves at the end of a pass, so TearDown may stop it a
// second time.
class PlayerShell : public ::testing::Test {
protected:
    void start(const std::vector<const char*>& keys, int language = 0)
    {
        screen_options options;
        options.scratch_folder = true;
        // The whole script has to be known before the screen starts. A test cannot add keys later,
        // so its list must cover every screen it passes through.
        options.key_script = key_script_of(keys);
        screen.start(options);
        platform_common.game_language = language;
        // Written after the screen has started, so that the file lands in the scratch folder. Two
        // worlds are listed because a list of one turns the shell off. The second line names no
        // bonus round and so inherits bonus0 from the first.
        write_file(WORLD_LIST_NAME, "world0 HALLS bonus0 0 0\r\nworld1 CAVES\r\n");
        world_list_load();
        // The pictures outlive a test and a pass of a loop. Without this, the indexes and counts
        // checked later would include the menus of an earlier run.
        menu_frames.clear();
        menu_watch.shown = keep_menu_frame;
        startup_flags.record_requested = platform_common.playback_requested = 0;
        startup_flags.record_file_name[0] = '\0';
    }
    void TearDown() override
    {
        // The hook is global and would go on collecting pictures in tests that never asked for
        // them.
        menu_watch = {};
        screen.stop();
        // The demo test leaves a playback request and a recording name behind in global state, so
        // they are cleared here as well as in start().
        startup_flags.record_requested = platform_common.playback_requested = 0;
        startup_flags.record_file_name[0] = '\0';
    }
    // A player file with the first world done (its bonus round open).
    static void player_with_first_world(const std::string& name)
    {
        player_record rec;
        // The world select offers worlds 0 to worlds_reached, so 1 lists both worlds of the
        // fixture's list.
        rec.worlds_reached = 1;
        // Best score, best time in seconds, completion and bonus result, in that order. The
        // completion mark is what makes the select ask about the bonus round; world 1 has none and
        // starts at once.
        rec.world[0] = {4000, 95, WORLD_TREASURES_FOUND, 0};
        for (int k = 0; k < KEY_ACTIONS; ++k)
            rec.key_bindings[size_t(k)] = default_key_bindings[0][k];
        const auto bytes = player_record_bytes(rec);
        write_file(player_file_name(name), std::string(bytes.begin(), bytes.end()));
    }
    shell_screen screen;
    exit_trap trap;
};

// With no player.lst in the folder the shell asks for a name first. A fresh record has reached no
// further world, so START GAME goes straight to world0 without a world select. The file name is
// the player name padded to eight characters with underscores.
TEST_F(PlayerShell, FirstStartMakesDrelixAndStartsTheFirstWorld)
{
    // The name left empty, then START GAME.
    start({"Enter", "Enter"});
    start_record rec{};
    shell_run(&rec, 0);
    EXPECT_EQ(profile.current, "DRELIX");
    EXPECT_EQ(read_file(PLAYER_LIST_NAME), "DRELIX*\r\n");
    EXPECT_EQ(read_file("DRELIX__.plr").size(), 1934u);
    EXPECT_STREQ(rec.archive, "world0.wpr");
    EXPECT_STREQ(rec.level, "world0");
    EXPECT_EQ(shell.shell_replay_flag, 0);
}

// The first Enter takes START GAME and the select opens on world 0. One Down therefore reaches
// world 1, also after Esc has closed the question, because the cursor is still on world 0 then.
TEST_F(PlayerShell, WorldSelectAsksForTheBonusRoundOfADoneWorld)
{
    struct flow {
        const char* name;
        std::vector<const char*> keys;
        const char* archive;
    };
    const flow flows[] = {
        {"the world itself", {"Enter", "Enter", "Enter"}, "world0.wpr"},
        {"its bonus round", {"Enter", "Enter", "Right", "Enter"}, "bonus0.wpr"},
        {"a world without mark starts at once", {"Enter", "Down", "Enter"}, "world1.wpr"},
        {"Esc goes back to the main menu", {"Enter", "Esc", "Enter", "Down", "Enter"}, "world1.wpr"},
        {"Esc in the question goes back to the select",
         {"Enter", "Enter", "Esc", "Down", "Enter"},
         "world1.wpr"},
    };
    for (const flow& f : flows) {
        SCOPED_TRACE(f.name);
        start(f.keys);
        write_file(PLAYER_LIST_NAME, "ANNA*\n");
        player_with_first_world("ANNA");
        start_record rec{};
        // With 0 the shell begins at the main menu for the player marked in the list; the tests
        // that pass 1 get the player menu first and need one more Enter.
        shell_run(&rec, 0);
        EXPECT_EQ(profile.current, "ANNA");
        EXPECT_STREQ(rec.archive, f.archive);
        screen.stop();
    }
}

TEST_F(PlayerShell, StartDemoPlaysTheFirstWorldsRecording)
{
    // Four times Down leads from START GAME to the demo entry and Y answers its question. The
    // count depends on the order of the main menu, so a new entry above the demo needs another
    // Down here.
    start({"Down", "Down", "Down", "Down", "Enter", "Y"});
    write_file(PLAYER_LIST_NAME, "ANNA*\n");
    player_with_first_world("ANNA");
    start_record rec{};
    shell_run(&rec, 0);
    EXPECT_STREQ(rec.archive, "world0.wpr");
    EXPECT_STREQ(startup_flags.record_file_name, "world0.rec");
    EXPECT_EQ(platform_common.playback_requested, 1);
    EXPECT_EQ(startup_flags.record_requested, 0);
}

TEST_F(PlayerShell, EscInTheMainMenuAsksQuit)
{
    // No, then yes: the program ends.
    start({"Esc", "N", "Esc", "Y"});
    write_file(PLAYER_LIST_NAME, "ANNA*\n");
    player_with_first_world("ANNA");
    start_record rec{};
    // Leaving the program would end the test run too, so the exit is trapped. Code 0 with an empty
    // message tells a wanted end from a fatal one, which carries a text.
    const trapped_exit quit = run_to_exit([&] { shell_run(&rec, 0); });
    EXPECT_EQ(quit.code, 0);
    EXPECT_EQ(quit.message, "");
}

// The window holds ten lines, so with 25 names its last position is P16 to P25, and the second
// PgDn stops there instead of going on to P21. From P16 nine Downs reach P25 and the tenth changes
// nothing.
TEST_F(PlayerShell, PlayerMenuScrollsByPagesWithoutWrapping)
{
    struct flow {
        const char* name;
        std::vector<const char*> keys;
        const char* chosen;
    };
    // Names P01..P25; P01 is current.
    const flow flows[] = {
        {"two pages down show 16..25", {"PgDn", "PgDn", "Enter", "Enter"}, "P16"},
        {"up on the first line scrolls", {"PgDn", "PgDn", "Up", "Enter", "Enter"}, "P15"},
        {"up at the top stays", {"Up", "Up", "Enter", "Enter"}, "P01"},
        {"down past the window scrolls",
         {"PgDn", "PgDn", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
          "Enter", "Enter"},
         "P25"},
    };
    for (const flow& f : flows) {
        SCOPED_TRACE(f.name);
        start(f.keys);
        std::string list;
        for (int i = 1; i <= 25; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "P%02d", i);
            // The star marks P01 as current, which is where the cursor stands when the menu opens.
            // The flows count their steps from there.
            list += std::string(name) + (i == 1 ? "*\n" : "\n");
        }
        write_file(PLAYER_LIST_NAME, list);
        start_record rec{};
        shell_run(&rec, 1);
        EXPECT_EQ(profile.current, f.chosen);
        screen.stop();
    }
}

// Once ANNA is gone BOB is the one name left, so the next Enter picks him and the last one starts
// the game. Deleting takes the name off the list but leaves the progress file on disk.
TEST_F(PlayerShell, DeletingTheCurrentPlayerKeepsTheFile)
{
    start({"Del", "Y", "Enter", "Enter"});
    write_file(PLAYER_LIST_NAME, "ANNA*\nBOB\n");
    player_with_first_world("ANNA");
    start_record rec{};
    shell_run(&rec, 1);
    EXPECT_EQ(profile.current, "BOB");
    EXPECT_EQ(read_file(PLAYER_LIST_NAME), "BOB*\r\n");
    EXPECT_TRUE(fs::exists("ANNA____.plr"));
}

// A file's steps past those the view can take bring it as far as it goes,
// in a few steps however many the file asks for.
TEST_F(PlayerShell, ViewStepsPastTheViewsTakeItAsFarAsItGoes)
{
    start({});
    vidsys_default_view();
    // The call returns zero once the view can shrink no further, so the empty loop ends at the
    // smallest size, whose height is the measure below.
    while (vidsys_resize_view(0, -1)) {
    }
    const int smallest = vidsys.view_height;
    // Reading a file already holds the steps to VIEW_STEPS_MAX either way, but here the field is
    // set directly. view_size_apply must therefore cope with the extremes of int by itself.
    for (const int steps : {INT_MIN, -VIEW_STEPS_MAX}) {
        profile.record.view_steps = steps;
        view_size_apply();
        EXPECT_EQ(vidsys.view_height, smallest) << steps;
    }
    // The view is at its smallest when this loop begins, so reaching the full view also shows that
    // the steps are not limited by where the view stood before.
    for (const int steps : {INT_MAX, VIEW_STEPS_MAX}) {
        profile.record.view_steps = steps;
        view_size_apply();
        EXPECT_EQ(vidsys.view_full, 1) << steps;
    }
}

// The view size lives in the player's file: choosing a player brings the
// view that player left, whatever the player before had set.
TEST_F(PlayerShell, ChoosingAPlayerBringsTheViewSizeOfHisFile)
{
    struct flow {
        const char* name;
        int steps_before;  // taken before the shell runs
        std::vector<const char*> keys;
        int expected_steps;
    };
    const flow flows[] = {
        {"ANNA left her view two steps smaller", 0, {"Enter", "Enter"}, -2},
        {"BOB's file undoes the steps taken before him", -2, {"Down", "Enter", "Enter"}, 0},
    };
    for (const flow& f : flows) {
        SCOPED_TRACE(f.name);
        start(f.keys);
        write_file(PLAYER_LIST_NAME, "ANNA*\nBOB\n");
        for (const auto& [name, steps] : {std::pair{"ANNA", -2}, std::pair{"BOB", 0}}) {
            player_record rec;
            rec.view_steps = steps;
            const auto bytes = player_record_bytes(rec);
            write_file(player_file_name(name), std::string(bytes.begin(), bytes.end()));
        }
        // A value of -2 runs the body for i = 0 and i = -1, two steps smaller; 0 runs it not at
        // all.
        for (int i = 0; i > f.steps_before; --i)
            view_size_adjust(-1);
        start_record rec{};
        shell_run(&rec, 1);

        // The expected heights are measured by hand, from the default view and from two steps
        // below it. view_size_apply then has to reach one of them from the record the shell
        // loaded.
        vidsys_default_view();
        const int default_height = vidsys.view_height;
        vidsys_resize_view(0, -1);
        vidsys_resize_view(0, -1);
        const int smaller_height = vidsys.view_height;
        // If the view had refused to shrink, both heights would be equal and the comparison below
        // would pass whatever the steps were.
        ASSERT_LT(smaller_height, default_height);
        view_size_apply();
        EXPECT_EQ(vidsys.view_height, f.expected_steps ? smaller_height : default_height);
        // The next save keeps the steps at their place in the file.
        player_file_save();
        const std::string saved = read_file(player_file_name(profile.current));
        ASSERT_EQ(saved.size(), size_t(PLAYER_FILE_SIZE));
        const auto* at = reinterpret_cast<const uint8_t*>(saved.data()) + PLR_VIEW_STEPS;
        // le32 gives an unsigned value; the cast turns a stored 0xFFFFFFFE back into -2.
        EXPECT_EQ(int32_t(le32(at)), f.expected_steps);
        screen.stop();
    }
}

// LONGNAME and LONGNAMEXY share one file name, LONGNAME.plr, so a second entry would put two
// players on the same progress. The list keeps the long name and moves the mark to it, while the
// current name is the one typed.
TEST_F(PlayerShell, ANameListedUpToItsEighthCharacterIsThatPlayer)
{
    // N, then "LONGNAME" typed in the player menu: the listed player.
    start({"N", "L", "O", "N", "G", "N", "A", "M", "E", "Enter", "Enter", "Enter"});
    write_file(PLAYER_LIST_NAME, "ANNA*\nLONGNAMEXY\n");
    start_record rec{};
    shell_run(&rec, 1);
    EXPECT_EQ(profile.current, "LONGNAME");
    EXPECT_EQ(read_file(PLAYER_LIST_NAME), "ANNA\r\nLONGNAMEXY*\r\n");
    EXPECT_GE(shell_screen::sounds[1], 1) << "the buzz";
}

TEST_F(PlayerShell, MenusInEnglishAndGerman)
{
    const char* languages[] = {"english", "german"};
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(languages[language]);
        // The player menu, the main menu, then the world select.
        start({"Enter", "Enter", "Enter", "Enter"}, language);
        write_file(PLAYER_LIST_NAME, "ANNA*\nBOB\n");
        player_with_first_world("ANNA");
        start_record rec{};
        shell_run(&rec, 1);
        // Stops the test before the indexes below can run past the end. The fourth Enter answers
        // the bonus question, which is not among the pictures kept.
        ASSERT_EQ(menu_frames.size(), 3u);
        const std::string suffix = std::string("_") + languages[language];
        EXPECT_EQ(golden_compare("shell_player_menu" + suffix, menu_frames[0]), "");
        EXPECT_EQ(golden_compare("shell_main_menu" + suffix, menu_frames[1]), "");
        EXPECT_EQ(golden_compare("shell_world_select" + suffix, menu_frames[2]), "");
        screen.stop();
    }
}

TEST_F(PlayerShell, CreditsAndQuestionsInEnglishAndGerman)
{
    const char* languages[] = {"english", "german"};
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(languages[language]);
        const std::string suffix = std::string("_") + languages[language];
        // One script serves both screens in turn, so the credits must be called before the
        // question.
        start({"Enter", "Right", "Enter"}, language);
        EXPECT_EQ(shell_credits(nullptr), 0);
        EXPECT_EQ(golden_compare("shell_credits" + suffix, screen.frame()), "");
        const char* choices[] = {"HALLS/BONUS ROUND", "HALLS/BONUSRUNDE"};
        // The slash parts the two choices within a single string.
        EXPECT_EQ(question_box(menu_text("SELECT", "W[HLEN SIE"), choices[language], nullptr, 0.4f, 0.8f), 0);
        EXPECT_EQ(golden_compare("shell_bonus_question" + suffix, screen.frame()), "");
        screen.stop();
    }
}

TEST_F(PlayerShell, NameEntryOptionsAndControlsInEnglishAndGerman)
{
    const char* languages[] = {"english", "german"};
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(languages[language]);
        const std::string suffix = std::string("_") + languages[language];
        // The first start (no player list): a name typed; then OPTIONS and
        // CONTROLS, each left with Esc.
        start({"A", "N", "N", "A", "Enter", "Esc", "Esc"}, language);
        // Called directly instead of through shell_run, so that no main menu adds a picture; the
        // two expected later are those of OPTIONS and CONTROLS.
        player_list_open();
        EXPECT_EQ(profile.current, "ANNA");
        // The name entry is compared from the screen itself, and before menu_options draws over
        // it.
        EXPECT_EQ(golden_compare("shell_name_entry" + suffix, screen.frame()), "");
        EXPECT_EQ(menu_options(nullptr), 0);
        EXPECT_EQ(menu_controls(nullptr), 0);
        ASSERT_EQ(menu_frames.size(), 2u);
        EXPECT_EQ(golden_compare("shell_options" + suffix, menu_frames[0]), "");
        EXPECT_EQ(golden_compare("shell_controls" + suffix, menu_frames[1]), "");
        screen.stop();
    }
}

}  // namespace
