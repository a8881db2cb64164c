// Menus run by scripted keys on the DOS keyboard of a headless PC: line
// movement, sliders, switches, key binding, the game-over menu's Esc and
// the question box; the fixed tables' texts in English and German; dialog
// texts cut into lines.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "host/host.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "shell/audio.h"
#include "shell/hud.h"
#include "shell/menus.h"
#include "shell/shell_reset.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "tests/support/test_resources.h"
#include "world/level_state.h"

namespace {

// Indexed by sound number: start() makes the cursor sound 0 and the buzz sound 1, so slot 1 counts
// buzzes. A number above 1 would write past the array.
int sounds_played[2];
void count_sound(int index) { ++sounds_played[index]; }

// Declared ahead because start() calls it, while its definition needs the script variables further
// down.
void set_script(const std::vector<const char*>& keys);

class Menus : public ::testing::Test {
protected:
    // Not SetUp, so that a test can pass its own keys and start a new machine for each row of its
    // table. Each start() needs a TearDown() before the next one.
    void start(const std::vector<const char*>& keys = {})
    {
        started = true;
        host_headless_options host;
        host.virtual_clock = true;
        // A menu still waiting for keys this long after the last one ends
        // the run (the test fails instead of hanging).
        host.keys_grace_ns = 30'000'000'000u;
        pc_machine_config config;
        config.host = host_create_headless(host);
        pc_machine_init(config);
        platform_dos_reset();
        timer_init();
        // Overwrites the whole video state, so nothing left by an earlier run carries into this
        // one.
        static const vidsys_state fresh{};
        std::memcpy(static_cast<void*>(&vidsys), &fresh, sizeof vidsys);
        // Comes before the archive is opened, because main.wpr is named without a folder.
        data_folder.emplace(VURDA_SHELL_DATA_DIR);
        resources_from_archives("main.wpr");
        vidsys_init_screen(320, 200, 256, 0);
        // The page stays unlocked while the HUD and keyboard are set up. It is locked again before
        // the script is set, so test bodies run with it locked and TearDown() unlocks it.
        vidsys_unlock_page();
        hud_load(HUD_FOR_SHELL);
        InitKeyboard();
        audio_manager_reset();
        // These two numbers must differ and stay below 2, since count_sound uses them as array
        // indexes.
        audio_manager_get().menu_cursor_sound = 0;
        audio_manager_get().menu_buzz_sound = 1;
        sounds_played[0] = sounds_played[1] = 0;
        menu_sounds.sound_play = count_sound;
        platform_common.game_language = 0;
        level_state.leave_level_request = 0;
        vidsys_lock_page();
        set_script(keys);
    }
    // Runs once more after tests that already called it for their rows; the started flag makes
    // that second call do nothing. The keyboard and video are closed while the machine still
    // exists.
    void TearDown() override
    {
        if (!started)
            return;
        started = false;
        vidsys_unlock_page();
        DeinitKeyboard();
        menu_sounds = {};
        hud_free();
        resource_reset();
        vidman_shutdown();
        platform_dos_reset();
        pc_machine_shutdown();
        data_folder.reset();
    }
    std::optional<current_folder> data_folder;
    bool started = false;
    exit_trap trap;
};

// Returning 1 ends the menu, and menu_open then gives the index of the chosen line.
int closes(menu_item*) { return 1; }

// Fills every slot of the block, but count limits the menu to the first three.
menu_block three_lines()
{
    menu_block b;
    b.count = 3;
    for (menu_item& item : b.item)
        item = {MENU_ACTION, "LINE", closes};
    return b;
}

// Scripted keys: each is typed (pressed and released) on the machine's
// keyboard a few menu passes after the one before.
struct scripted_key {
    const char* name;
    // The bytes sent when the key goes down. The arrows carry an 0xE0 prefix, so the last byte is
    // the one that tells keys apart.
    std::vector<uint8_t> make;
};
const scripted_key KEYS[] = {
    {"Esc", {0x01}},      {"Enter", {0x1C}},      {"Space", {0x39}},      {"Y", {0x15}},
    {"N", {0x31}},        {"J", {0x24}},          {"X", {0x2D}},          {"C", {0x2E}},
    {"Up", {0xE0, 0x48}}, {"Down", {0xE0, 0x50}}, {"Left", {0xE0, 0x4B}}, {"Right", {0xE0, 0x4D}},
};

void type_key(const char* name)
{
    for (const scripted_key& k : KEYS) {
        if (std::string(k.name) != name)
            continue;
        std::vector<uint8_t> bytes = k.make;
        // The release is the same bytes with the top bit set in the last one only: Esc 01 gives
        // 81, Up E0 48 gives E0 C8. The prefix must stay unchanged.
        std::vector<uint8_t> release = k.make;
        release.back() |= 0x80;
        bytes.insert(bytes.end(), release.begin(), release.end());
        pc_feed_scancodes(bytes);
        // Keys typed back to back are thus 20 ms apart on the virtual clock.
        pc_advance_time(20'000'000);
        return;
    }
    ADD_FAILURE() << "no scripted key " << name;
}

// Shared by set_script, which rewinds it, and feed_script, which the menu calls on each pass.
std::vector<const char*> script;
size_t script_next = 0;
int script_pass = 0;

// Passes a menu may take after the script's last key before the test
// gives up on it (the menu then ends with MENU_GAVE_UP).
constexpr int SPARE_PASSES = 300;
// Outside the results the tests expect (-1 to 3), so the comparison after the menu fails too.
constexpr int MENU_GAVE_UP = 99;

// Menu callback: one key every third pass.
int feed_script(int)
{
    if (++script_pass % 3 == 0 && script_next < script.size())
        type_key(script[script_next++]);
    if (script_pass > 3 * int(script.size()) + SPARE_PASSES) {
        ADD_FAILURE() << "the menu did not end after its script";
        return MENU_GAVE_UP;
    }
    return 0;
}

void set_script(const std::vector<const char*>& keys)
{
    script = keys;
    script_next = 0;
    script_pass = 0;
}

// Types every key of the script at once.
void type_all(const std::vector<const char*>& keys)
{
    // question_ask is not given feed_script, so its keys are typed before the call and wait for
    // it.
    for (const char* key : keys)
        type_key(key);
}

struct navigation_case {
    const char* name;
    std::vector<const char*> keys;
    // Index of the chosen line, or -1 when Esc left the menu.
    int result;
};

TEST_F(Menus, LinesWrapAndEscLeaves)
{
    const navigation_case cases[] = {
        {"up on the first line selects the last", {"Up", "Enter"}, 2},
        {"down on the last line selects the first", {"Down", "Down", "Down", "Enter"}, 0},
        {"down then space", {"Down", "Space"}, 1},
        {"esc", {"Down", "Esc"}, -1},
    };
    for (const navigation_case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.keys);
        menu_block menu = three_lines();
        EXPECT_EQ(menu_open(&menu, nullptr, "TITLE", "FOOTER", feed_script, 1.0f, 1.0f, 0, 1), c.result);
        EXPECT_EQ(menu_state.menu_selection, c.result);
        TearDown();
    }
}

struct slider_case {
    const char* name;
    int kind;
    int start;
    std::vector<const char*> keys;
    int value;
};

TEST_F(Menus, SlidersStayInRangeAndSwitchesToggle)
{
    // The sliders run from 0 to 10. "Slider moves" goes 4, 5, 6, 5; "switch twice" goes 0, 1, 0,
    // as either arrow flips a switch.
    const slider_case cases[] = {
        {"slider at 10 stays", MENU_SLIDER, 10, {"Right", "Esc"}, 10},
        {"slider at 0 stays", MENU_SLIDER, 0, {"Left", "Esc"}, 0},
        {"slider moves", MENU_SLIDER, 4, {"Right", "Right", "Left", "Esc"}, 5},
        {"switch by space", MENU_SWITCH, 1, {"Space", "Esc"}, 0},
        {"switch twice", MENU_SWITCH, 0, {"Left", "Right", "Esc"}, 0},
    };
    for (const slider_case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.keys);
        int value = c.start;
        menu_block menu;
        menu.count = 1;
        // The menu changes value through this pointer, so value must outlive menu_open. Leaving
        // with Esc keeps the change.
        menu.item[0] = {c.kind, "SOUND VOLUME", menu_close, &value};
        EXPECT_EQ(menu_open(&menu, nullptr, nullptr, nullptr, feed_script, 1.0f, 1.0f, 0, 1), -1);
        EXPECT_EQ(value, c.value);
        TearDown();
    }
}

TEST_F(Menus, ControlsBindFreeKeysAndBuzzOnTakenOnes)
{
    // Line 7 is SLIDE LEFT (Z by default): X is taken, C is free.
    start({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "X", "C", "Esc", "Esc"});
    menu_restore_keys(nullptr);
    menu_block* controls = menu_block_of(controls_menu_table(), 0);
    EXPECT_EQ(menu_open(controls, nullptr, nullptr, nullptr, feed_script, 0.5f, 0, 0, 1), -1);
    // 46 is 0x2E, the code KEYS sends for C. X was refused with one buzz and the line went on
    // waiting for a key.
    EXPECT_EQ(platform_common.key_bindings[7], 46);
    EXPECT_EQ(platform_common.key_bindings[8], KEY_X);
    EXPECT_EQ(sounds_played[1], 1);
    // The bindings are global, so this both checks the restore and leaves the defaults for later
    // tests.
    menu_restore_keys(nullptr);
    EXPECT_EQ(platform_common.key_bindings[7], KEY_Z);
}

TEST_F(Menus, GameOverMenuIgnoresEscAndQuitAsks)
{
    // The question box takes the Y typed before it opens.
    start({"Esc", "Up", "Enter"});
    menu_block* menu = menu_block_of(game_over_menu_table(), 0);
    menu_item& quit = menu->item[3];
    const menu_handler real_quit = quit.handler;
    // Y is typed only once the quit line is chosen; as part of the script it would come after
    // Enter, when the menu's callback may no longer run. The table is shared, so the real handler
    // is put back below.
    quit.handler = [](menu_item* item) {
        type_all({"Y"});
        return menu_quit(item);
    };
    EXPECT_EQ(menu_open(menu, nullptr, nullptr, nullptr, feed_script, 1.0f, 1.0f, 0, 1), 3);
    quit.handler = real_quit;
    EXPECT_EQ(level_state.leave_level_request, 1);
}

struct question_case {
    const char* name;
    int language;
    std::vector<const char*> keys;
    // 1 is yes, 0 is no and -1 is Esc.
    int answer;
};

TEST_F(Menus, QuestionBoxAnswers)
{
    // In the last row Y must be ignored: were it taken as yes, the answer would be 1 before N is
    // read.
    const question_case cases[] = {
        {"enter takes the first choice", 0, {"Enter"}, 1},
        {"n says no", 0, {"N"}, 0},
        {"right then enter takes the second", 0, {"Right", "Enter"}, 0},
        {"esc", 0, {"Esc"}, -1},
        {"j is yes in german", 1, {"J"}, 1},
        {"y is not yes in german", 1, {"Y", "N"}, 0},
    };
    for (const question_case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // Must follow start(), which sets the language back to 0.
        platform_common.game_language = c.language;
        type_all(c.keys);
        EXPECT_EQ(question_ask("QUIT", nullptr, 0.4f), c.answer);
        TearDown();
    }
}

// The pause menu's RESTART asks first; yes ends the level and starts it
// again, and forgets a request to leave it.
TEST_F(Menus, RestartAsksThenEndsAndStartsTheLevel)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        start();
        state_machine.game_state = GAME_STATE_PAUSE_MENU;
        // Set beforehand so that both outcomes show: yes clears it, no leaves it at 1.
        level_state.leave_level_request = 1;
        type_all({yes ? "Y" : "N"});
        EXPECT_EQ(menu_restart(nullptr), yes ? 1 : 0);
        EXPECT_EQ(state_machine.game_state, yes ? GAME_STATE_END_LEVEL : GAME_STATE_PAUSE_MENU);
        EXPECT_EQ(level_state.leave_level_request, yes ? 0 : 1);
        TearDown();
        shell_reset();
    }
}

// A question in a playback answers as the recorded run answered: its
// passes read the key batches the run's passes wrote, no more and no less,
// so the game after it reads on where the run wrote on.
TEST_F(Menus, PlaybackAnswersAsTheRecordedRunDid)
{
    // Made absolute before start() changes the current folder to the data folder.
    const std::string recording = (std::filesystem::current_path() / "question.rec").string();
    const question_case cases[] = {
        {"n says no", 0, {"N"}, 0},
        {"right then enter takes the second", 0, {"Right", "Enter"}, 0},
        {"y says yes", 0, {"Y"}, 1},
        {"esc", 0, {"Esc"}, -1},
    };
    for (const question_case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        RecordInit(recording.c_str());
        type_all(c.keys);
        EXPECT_EQ(question_ask("QUIT", nullptr, 0.4f), c.answer);
        RecordPlaybackDeinit();
        // Measured after the recording is closed, when all its buffered bytes are in the file.
        const auto size = long(std::filesystem::file_size(recording));

        // No keys are typed this time, so the answer can only come from the recording.
        PlaybackInit(recording.c_str());
        EXPECT_EQ(question_ask("QUIT", nullptr, 0.4f), c.answer);
        ASSERT_NE(record_file(), nullptr);
        // A position short of the size would mean the playback made fewer passes than the recorded
        // run.
        EXPECT_EQ(std::ftell(record_file()), size);
        RecordPlaybackDeinit();
        TearDown();
    }
}

TEST(Dialogs, SplitlinesCutsAtLowerCaseX)
{
    char lines[MAX_DIALOG_LINES][DIALOG_LINE_SIZE];
    int count = 0;
    // Only the lower-case x cuts: the capital X at the end remains as a line of its own.
    char text[] = "ONExNINETEEN CHARACTERSxX";
    splitlines(text, lines, &count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(lines[0], "ONE");
    EXPECT_STREQ(lines[1], "NINETEEN CHARACTERS");
    EXPECT_STREQ(lines[2], "X");
    // 19 characters still fit on a line; the 20 of the next text are fatal.
    char longest[] = "1234567890123456789";
    splitlines(longest, lines, &count);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(lines[0], longest);
    exit_trap trap;
    char longer[] = "12345678901234567890";
    EXPECT_FATAL(splitlines(longer, lines, &count), "splitlines");
    // Eight cuts make nine lines, more than a dialog takes.
    char many[] = "1x2x3x4x5x6x7x8x9";
    EXPECT_FATAL(splitlines(many, lines, &count), "splitlines");
}

struct table_case {
    menu_table& (*table)();
    int line;
    const char* english;
    const char* german;
};

TEST(MenuTables, TextsInEnglishAndGerman)
{
    const table_case cases[] = {
        {pause_menu_table, 0, "RESUME GAME", "FORTSETZEN"},
        {pause_menu_table, 3, "RESTART", "STARTEN"},
        {game_over_menu_table, 3, "QUIT", "BEENDEN"},
        {main_menu_table, 1, "PLAYER MENU", "AUSWAHLMEN]"},
        {main_menu_table, 4, "START DEMO", "DEMO STARTEN"},
        {controls_menu_table, 0, "ENLARGE VIEW", "BILD GR\\SSER"},
        {controls_menu_table, 14, "RESTORE DEFAULTS", "STANDARDWERTE WIEDERHERSTELLEN"},
        {options_menu_table, 3, "BACK TO MAIN MENU", "ZUM HAUPTMEN]"},
    };
    for (const table_case& c : cases) {
        EXPECT_STREQ(menu_block_of(c.table(), 0)->item[c.line].label, c.english);
        EXPECT_STREQ(menu_block_of(c.table(), 1)->item[c.line].label, c.german);
    }
    // Languages 2 and 3 have texts of their own for these lines.
    EXPECT_STREQ(menu_block_of(pause_menu_table(), 2)->item[0].label, "RESUME EL GAME");
    EXPECT_STREQ(menu_block_of(pause_menu_table(), 3)->item[3].label, "RESTART LE GAME");
    // 15 lines make 14 the last index, the RESTORE DEFAULTS line checked above.
    EXPECT_EQ(menu_block_of(controls_menu_table(), 0)->count, 15);
}

TEST(MenuTables, KeyNamesByLanguage)
{
    EXPECT_STREQ(key_name(0, 44), "Z");
    EXPECT_STREQ(key_name(1, 44), "Y");
    EXPECT_STREQ(key_name(0, 200), "^");
    EXPECT_STREQ(key_name(2, 200), "UPARROW");
    EXPECT_STREQ(key_name(2, 12), "?");
    EXPECT_STREQ(key_name(3, 12), "MINUS");
    EXPECT_STREQ(key_name(1, 199), "POS 1");
    EXPECT_STREQ(key_name(0, 100), "???");
}

}  // namespace
