// The command line: switches, the world archive, the level name, cheats,
// recordings and their bounds.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "platform/common/common_state.h"
#include "shell/audio.h"
#include "shell/cheats.h"
#include "shell/level.h"
#include "shell/shell_reset.h"
#include "shell/startup.h"

namespace {

// Runs parse_command_line on hand-written argument lists and checks both the start_record it fills
// and the global settings it changes. Those settings lie in several globals, so current_flags
// gathers them into one flags value that can be held against a table row. Because the globals
// outlive a case, reset_flags must run before each parse and again after the last row. A second
// test captures both output streams to check what is said about names that are too long.
struct flags {
    int god, tough, speed, ice, bionic;
    int record, playback, playback_cl;
    // Shared by -R and -P; the record and playback flags tell which of them set it.
    std::string file;
    int memory;
    int sound;
};

flags current_flags()
{
    // The values are matched to the members by position, so a new member of flags needs its value
    // at the same place here and in none. Two ints swapped would still compile.
    return {shell_cheats.cheat_god,        world.cheat_tough,        world.cheat_speed,
            world.cheat_ice,        world.cheat_bionic,       startup_flags.record_requested,
            platform_common.playback_requested, startup_flags.playback_from_command_line, startup_flags.record_file_name,
            startup_flags.texture_memory_kb, audio_manager_get().sound_enabled};
}

void reset_flags()
{
    shell_reset();
    world.cheat_speed = world.cheat_ice = world.cheat_bionic = world.cheat_tough = 0;
    platform_common.playback_requested = 0;
    audio_manager_reset();
    // Starts at 1 so that a -W switch that is accepted shows as a change to 0.
    resource_state.loose_file_mode = 1;
}

struct command_case {
    const char* name;
    std::vector<std::string> args;
    // The expected return value: 1 in the rows that end with a level name, 0 in the rest, even
    // where -W alone gave an archive.
    int named;
    const char* archive;
    const char* level;
    int loose_after;
    flags expected;
};

// Must stand before command_cases, whose rows copy it while they are being initialised. Sound is
// the one setting expected to start on.
const flags none{0, 0, 0, 0, 0, 0, 0, 0, "", 0, 1};

// Takes its flags by value, so the change lands on a copy and none stays as it is for the other
// rows.
flags with(flags f, void (*change)(flags&))
{
    change(f);
    return f;
}

// The bounds are tried from both sides: 0123456789abcde.rec has 15 + 4 = 19 characters and is
// kept, one more and neither the name nor the record flag is set. In -cXXXXXice the cheat word
// starts at index 7, after the dash and six characters, just as god does in -cheat_god.
const command_case command_cases[] = {
    {"nothing", {}, 0, "", "", 1, none},
    {"level alone takes its own archive", {"world0"}, 1, "world0.wpr", "world0", 1, none},
    {"second plain argument names the level", {"first", "second"}, 1, "second.wpr", "second", 1, none},
    {"W names the archive and leaves loose files", {"-Wdemo.wpr", "lvl"}, 1, "demo.wpr", "lvl", 0, none},
    {"W with a slash and lower case", {"/wdemo.wpr"}, 0, "demo.wpr", "", 0, none},
    {"W name beginning with '-' is ignored", {"-W-x", "lvl"}, 1, "lvl.wpr", "lvl", 1, none},
    {"archive name too long is refused", {"-W0123456789012345678901234567890123"}, 0, "", "", 1, none},
    {"level name too long is refused", {"abcdefghijabcdefghijabcdefghijabcdefghij"}, 0, "", "", 1, none},
    {"cheat god", {"-cheat_god"}, 0, "", "", 1, with(none, [](flags& f) { f.god = 1; })},
    {"cheat word case-blind", {"-CHEAT_SPEED"}, 0, "", "", 1, with(none, [](flags& f) { f.speed = 1; })},
    {"any six characters before the word", {"-cXXXXXice"}, 0, "", "", 1, with(none, [](flags& f) { f.ice = 1; })},
    {"all five cheats", {"-cheat_god", "-cheat_tough", "-cheat_speed", "-cheat_ice", "-cheat_bionic"}, 0, "", "", 1,
     with(none, [](flags& f) { f.god = f.tough = f.speed = f.ice = f.bionic = 1; })},
    {"short cheat switch reads nothing", {"-ch"}, 0, "", "", 1, none},
    {"cheat prefix without a word", {"-cheat_"}, 0, "", "", 1, none},
    {"unknown cheat word", {"-cheat_fly"}, 0, "", "", 1, none},
    {"M sets texture memory", {"-M2048"}, 0, "", "", 1, with(none, [](flags& f) { f.memory = 2048; })},
    {"P plays back", {"-Pdemo.rec"}, 0, "", "", 1,
     with(none, [](flags& f) { f.playback = f.playback_cl = 1; f.file = "demo.rec"; })},
    {"R records", {"/rrun.rec"}, 0, "", "", 1, with(none, [](flags& f) { f.record = 1; f.file = "run.rec"; })},
    {"R file name of 19 characters fits", {"-R0123456789abcde.rec"}, 0, "", "", 1,
     with(none, [](flags& f) { f.record = 1; f.file = "0123456789abcde.rec"; })},
    {"R file name of 20 characters is refused", {"-R0123456789abcdef.rec"}, 0, "", "", 1, none},
    {"P file name too long is refused", {"-P0123456789012345678901234.rec"}, 0, "", "", 1, none},
    {"S toggles sound", {"-S"}, 0, "", "", 1, with(none, [](flags& f) { f.sound = 0; })},
    {"S twice leaves sound on", {"-S", "/s"}, 0, "", "", 1, none},
    {"H and unknown switches are ignored", {"-H", "-Zzz", "-", "/"}, 0, "", "", 1, none},
};

TEST(CommandLine, Table)
{
    for (const command_case& c : command_cases) {
        SCOPED_TRACE(c.name);
        reset_flags();
        std::vector<std::string> storage = {"vurda"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // Pointers are taken only once storage is complete, since adding a string could move the
        // others and leave argv dangling.
        for (std::string& s : storage)
            argv.push_back(s.data());
        start_record rec{};
        // This argv has no closing null pointer, so the parser has to stop by the count.
        EXPECT_EQ(parse_command_line(&rec, int(argv.size()), argv.data()), c.named);
        EXPECT_STREQ(rec.archive, c.archive);
        EXPECT_STREQ(rec.level, c.level);
        EXPECT_EQ(resource_state.loose_file_mode, c.loose_after);
        const flags f = current_flags();
        const flags& e = c.expected;
        // Compared member by member, so a failure names the setting that is wrong.
        EXPECT_EQ(f.god, e.god);
        EXPECT_EQ(f.tough, e.tough);
        EXPECT_EQ(f.speed, e.speed);
        EXPECT_EQ(f.ice, e.ice);
        EXPECT_EQ(f.bionic, e.bionic);
        EXPECT_EQ(f.record, e.record);
        EXPECT_EQ(f.playback, e.playback);
        EXPECT_EQ(f.playback_cl, e.playback_cl);
        EXPECT_EQ(f.file, e.file);
        EXPECT_EQ(f.memory, e.memory);
        EXPECT_EQ(f.sound, e.sound);
    }
    reset_flags();
    // reset_flags leaves this at 1, so it is put to 0 by hand for whatever test runs next.
    resource_state.loose_file_mode = 0;
}

// A name refused for its length is said with the same line in the log
// and on standard error, its unprintable bytes escaped; a name that fits
// says nothing.
struct refusal_case {
    const char* name;
    std::string arg;
    // The whole expected output with its line feed; empty when the name fits.
    std::string said;
};

// The escape row passes one real 0x1b byte and expects the four characters \x1b in its place.
const refusal_case refusal_cases[] = {
    {"R of 20 characters", "-Rrecording_run_01.rec", "record file too long, ignored: recording_run_01.rec\n"},
    {"P of a path", "-Precordings/depths.rec", "playback file too long, ignored: recordings/depths.rec\n"},
    {"W", "-W0123456789012345678901234567890123", "world archive too long, ignored: 0123456789012345678901234567890123\n"},
    {"level name with an escape", "level\x1b[2Jabcdefghijabcdefghijabcdefghij",
     "level name too long, ignored: level\\x1b[2Jabcdefghijabcdefghijabcdefghij\n"},
    {"R that fits", "-Rrun.rec", ""},
};

TEST(CommandLine, RefusedNamesAreSaidInTheLogAndOnStandardError)
{
    for (const refusal_case& c : refusal_cases) {
        SCOPED_TRACE(c.name);
        reset_flags();
        std::string vurda = "vurda", arg = c.arg;
        char* argv[] = {vurda.data(), arg.data()};
        start_record rec{};
        // Both captures must begin before the parse and be fetched before the next row, as
        // googletest allows one capture per stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        parse_command_line(&rec, 2, argv);
        const std::string log = testing::internal::GetCapturedStdout();
        const std::string error = testing::internal::GetCapturedStderr();
        // Exact equality also proves that nothing else was printed, and that the name that fits
        // leaves both streams empty.
        EXPECT_EQ(log, c.said);
        EXPECT_EQ(error, c.said);
    }
    reset_flags();
    resource_state.loose_file_mode = 0;
}

} // namespace
