// The level file: rooms in file order with their links, the timer, the
// movies named around the level, and its fatal lines.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/memory.h"
#include "core/resource.h"
#include "core/wpr_write.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "host/host.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/timer.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "shell/config.h"
#include "shell/level.h"
#include "shell/movie.h"
#include "shell/state_machine.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "world/level_state.h"
#include "world/rooms/level_rooms.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

class LevelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The level's movie waits a quarter of a second after it: on the
        // machine's virtual clock, with the timer measured.
        host_headless_options host;
        host.virtual_clock = true;
        pc_machine_config config;
        config.host = host_create_headless(host);
        pc_machine_init(config);
        platform_dos_reset();
        timer_init();
        level_state = level_record{};
        world.room_list = nullptr;
        world.start_room = nullptr;
        game_config.movies_on = 1;
        platform_common.game_language = 0;
        resources_from_folders({".", std::string(VURDA_TEST_DATA_DIR) + "/data"});
        model_arena_init(model_arena_capacity(0));
        clump_registry_clear();
        model_cache_reset();
    }
    void TearDown() override
    {
        state_machine = state_machine_record{};
        room_list_free();
        model_cache_free_all();
        clump_registry_clear();
        model_arena_free();
        platform_common.game_language = 0;
        resource_reset();
        platform_dos_reset();
        pc_machine_shutdown();
    }
    static void write(const char* name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
    }
};

TEST_F(LevelFile, RoomsLinksTimerAndMovies)
{
    // The level's movie is played once, as the first FLIC line names it;
    // its movie is missing, which the player says in the log.
    write("first", "FLIC FIRST.FLC\r\n");
    write("second", "FLIC SECOND.FLC\r\n");
    write("TWO.lev", "# two rooms\r\n"
                     "x\r\n"
                     "FLIC first\r\n"
                     "ROOM rooma 0 0 0  null ROOMB NULL NULL NULL NULL\r\n"
                     "flic second\r\n"
                     "TIMER 0\r\n"
                     "PREFLICL intro\r\n"
                     "ROOM ROOMB 20 0 0 ROOMA NULL NULL NOWHERE NULL NULL\r\n");
    platform_common.game_language = 1;
    char pre_movie[PLAYLIST_NAME_SIZE] = "";
    exit_trap trap;
    testing::internal::CaptureStdout();
    EXPECT_EQ(level_file_read(pre_movie, "TWO.lev", 0), 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("smack_init: Open() Failed: FIRST.FLC"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECOND.FLC"), std::string::npos) << log;
    EXPECT_STREQ(pre_movie, "1intro");
    EXPECT_EQ(level_state.level_timer, 0.0f);

    ASSERT_NE(world.room_list, nullptr);
    room* a = world.room_list;
    room* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(a->name, "ROOMA");
    EXPECT_STREQ(b->name, "ROOMB");
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(world.start_room, a);
    EXPECT_EQ(level_state.checkpoint_room, a);
    EXPECT_EQ(a->sound, -1);
    EXPECT_EQ(a->links[SIDE_N], nullptr) << "null in lower case is no link";
    EXPECT_EQ(a->links[SIDE_S], b);
    EXPECT_EQ(b->links[SIDE_N], a);
    EXPECT_EQ(b->links[SIDE_W], nullptr) << "an unknown room is no link";
    EXPECT_EQ(b->origin.x, 20.0f);
}

TEST_F(LevelFile, PreLevelMoviesOnlyWhenMoviesAreOn)
{
    write("OFF.lev", "PREFLIC intro\r\nROOM ROOMA 0 0 0 NULL NULL NULL NULL NULL NULL\r\n");
    game_config.movies_on = 0;
    char pre_movie[PLAYLIST_NAME_SIZE] = "";
    exit_trap trap;
    EXPECT_EQ(level_file_read(pre_movie, "OFF.lev", 0), 0);
    EXPECT_STREQ(pre_movie, "");
}

using namespace std::string_literals;

struct level_fatal_case {
    const char* file;
    std::string text;  // empty: no file
    const char* message;
};

const level_fatal_case level_fatals[] = {
    {"MISSING.lev", {}, "file not found:MISSING.lev"},
    {"LONG.lev", "# rooms\r\nROOM ROOMABCDE 0 0 0\r\n", "room name syntax\nfile LONG.lev line 2"},
    // A line cut short before its origin.
    {"NOZ.lev", "# rooms\r\nTIMER 60\r\nROOM ROOMB 20 0\r\n",
     "a ROOM line needs a name, x y z and six links or none\nfile NOZ.lev line 3"},
    // An origin that is no number is refused as one, with or without
    // the links; a line of fewer words lacks it.
    {"WORD.lev", "ROOM ROOMA 0 zero 0 NULL NULL NULL NULL NULL NULL\r\n",
     "a ROOM line's x y z must each be a number from -1000000 to 1000000\nfile WORD.lev line 1"},
    {"ABC.lev", "# rooms\r\nROOM ROOMA abc 0 0\r\n",
     "a ROOM line's x y z must each be a number from -1000000 to 1000000\nfile ABC.lev line 2"},
    {"NOYZ.lev", "ROOM ROOMA abc\r\n",
     "a ROOM line needs a name, x y z and six links or none\nfile NOYZ.lev line 1"},
    // A line whose keyword needs a value, without it (a TIMER without a
    // number) would read as no movie or as 0 s.
    {"NOFLIC.lev", "# rooms\r\nFLIC\r\nROOM ROOMA 0 0 0\r\n",
     "a FLIC line needs the name of its playlist\nfile NOFLIC.lev line 2"},
    {"NOPRE.lev", "preflic   \r\n", "a PREFLIC line needs the name of its playlist\nfile NOPRE.lev line 1"},
    {"NOPREL.lev", "\r\nPREFLICL\tx\r\nPREFLICL\r\n",
     "a PREFLICL line needs the name of its playlist\nfile NOPREL.lev line 3"},
    {"NOTIME.lev", "TIMER\t\r\n", "a TIMER line needs its seconds\nfile NOTIME.lev line 1"},
    {"WORDTIME.lev", "TIMER 60\r\nTIMER sixty\r\n",
     "TIMER sixty is not a whole number of seconds from 0 to 5999\nfile WORDTIME.lev line 2"},
    // An OBJECT line without its placement.
    {"NOPLACE.lev", "ROOM ROOMA 0 0 0\r\nOBJECT\r\n", "ERROR: bad OBJECT string \"\"\nfile NOPLACE.lev line 2"},
    // Extra attribute groups cut short or too long.
    {"EXTRA.lev", "ROOM ROOMA 0 0 0\r\nOBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT {LIFETIME 2} {ID\r\n",
     "ERROR: bad extra attributes\nfile EXTRA.lev line 2"},
    {"LONGX.lev",
     "ROOM ROOMA 0 0 0\r\n\r\nOBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT {ID "
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"
     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX}\r\n",
     "ERROR: extra attribute longer than 127 chars\nfile LONGX.lev line 3"},
    // An object outside every room: its placement without its line end,
    // then the file and line.
    {"FAR.lev", "# far away\r\nOBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT\r\n",
     "ERROR: object placed outside of rooms:\n"
     " 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT\nfile FAR.lev line 2"},
    // Bytes a terminal would act on are quoted escaped.
    {"FARX.lev", "OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT {ID \x1b[2J}\r\n",
     "ERROR: object placed outside of rooms:\n"
     " 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT {ID \\x1b[2J}\nfile FARX.lev line 1"},
    // A group the attribute reader refuses names the object's line.
    {"LONGNAME.lev",
     "# a long name\r\n"
     "OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT {ABCDEFGHIJKLMNOPQRSTUVWXYZ123456 1}\r\n",
     "ERROR: field name longer than 31 characters\nfile LONGNAME.lev line 2"},
    {"NOSCOPE.lev", "OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 COUNT {COUNTER:X 1}\r\n",
     "ERROR: no OAT scope \"COUNTER\"\nfile COUNT.OAT\nfile COUNT.OAT line 2\nfile NOSCOPE.lev line 1"},
    // A NUL byte would cut a line short, and what is left of it may still
    // read as a room or an object: a line holding one is refused. A
    // comment may hold one, and the lines after it keep their numbers.
    {"NULROOM.lev", "# rooms\r\nROOM ROOMA\0 0 0 0\r\n"s,
     "ERROR: a NUL byte in the line \"ROOM ROOMA\\x00 0 0 0\"\nfile NULROOM.lev line 2"},
    {"NULOBJ.lev", "ROOM ROOMA 0 0 0\nOBJECT 1 2 3\0 4 5 6\n"s,
     "ERROR: a NUL byte in the line \"OBJECT 1 2 3\\x00 4 5 6\"\nfile NULOBJ.lev line 2"},
    {"NULNOTE.lev", "# a n\0te\r\nROOM ROOMABCDE 0 0 0\r\n"s, "room name syntax\nfile NULNOTE.lev line 2"},
    // A line is one line however long: a comment is a comment to its end
    // (its tail past 299 characters is no TIMER line), and the lines after
    // it keep the numbers an editor shows.
    {"LONGNOTE.lev",
     "# a long note " + std::string(285, '-') + "TIMER 1e30\r\n# " + std::string(1000, '=') +
         "\r\nROOM ROOMABCDE 0 0 0\r\n",
     "room name syntax\nfile LONGNOTE.lev line 3"},
    // A data line longer than the format's 299 characters is refused where
    // it is, never read as two lines; one of 299 is read.
    {"LONGLINE.lev",
     "ROOM ROOMA 0 0 0" + std::string(283, ' ') + "\r\nOBJECT " + std::string(293, '1') + "\r\n",
     "ERROR: a line longer than 299 characters\nfile LONGLINE.lev line 2"},
    // The ROOM line of a room the level already has, whatever its case.
    {"TWICE.lev", "ROOM ROOMA 0 0 0\r\n# again\r\nROOM rooma 20 0 0\r\n",
     "ERROR: room loaded twice:\"ROOMA\"\nfile TWICE.lev line 3"},
    // A class name longer than a class file's name may be.
    {"NINE.lev", "ROOM ROOMA 0 0 0\r\nOBJECT 1 1 1  0 0 0  0 0 0  0 0 0  1 1 1 ABCDEFGHI\r\n",
     "ERROR: file name is longer than 8 chars\"ABCDEFGHI\"\nfile NINE.lev line 2"},
};

TEST_F(LevelFile, FatalLines)
{
    // The object of FAR.lev.
    write("COUNT.OAT", "OBJECT_TYPE COUNTER_ACTION\r\nCOUNTER 0\r\n");
    for (const level_fatal_case& c : level_fatals) {
        SCOPED_TRACE(c.file);
        room_list_free();
        level_state = level_record{};
        if (!c.text.empty())
            write(c.file, c.text);
        char pre_movie[PLAYLIST_NAME_SIZE] = "";
        const trapped_exit e = run_to_exit([&] { level_file_read(pre_movie, c.file, 0); });
        EXPECT_EQ(e.message, c.message);
    }
}

// A room's origin is added to its model's vertices in floats, which the
// mesh checks and the path grid (cells 0.15 apart) stand on: one that is
// not a number, is infinite, or is past a million is refused at its ROOM
// line, before the room's mesh falls apart ("bsp triangle on wrong
// plane"). Within the range a room is made where the line puts it.
TEST_F(LevelFile, RoomOriginIsFiniteAndWithinAMillion)
{
    const struct {
        const char* origin;
        bool taken;
    } cases[] = {
        {"nan 0 0", false},        {"0 inf 0", false},   {"0 0 -inf", false},       {"1e30 0 0", false},
        {"0 -1e30 0", false},      {"0 0 1e309", false}, {"2147483648 0 0", false}, {"1000001 0 0", false},
        {"0 -1000000.5 0", false}, {"abc 0 0", false},   {"0 0 zero", false},       {"-1000000 0 0", true},
        {"0 1e6 -52", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        room_list_free();
        level_state = level_record{};
        write("FAR.lev",
              std::string("# far\r\nROOM ROOMA ") + c.origin + " NULL NULL NULL NULL NULL NULL\r\n");
        char pre_movie[PLAYLIST_NAME_SIZE] = "";
        if (!c.taken) {
            const trapped_exit e = run_to_exit([&] { level_file_read(pre_movie, "FAR.lev", 0); });
            EXPECT_EQ(e.message, "a ROOM line's x y z must each be a number from -1000000 to 1000000\n"
                                 "file FAR.lev line 2");
            continue;
        }
        exit_trap trap;
        level_file_read(pre_movie, "FAR.lev", 0);
        ASSERT_NE(world.room_list, nullptr);
        float x = 0, y = 0, z = 0;
        std::sscanf(c.origin, "%f %f %f", &x, &y, &z);
        EXPECT_EQ(world.room_list->origin.x, x);
        EXPECT_EQ(world.room_list->origin.y, y);
        EXPECT_EQ(world.room_list->origin.z, z);
    }
}

// A TIMER is whole seconds the level can count and the HUD can show
// ("99:59" at most); any other value would be taken as some other time or
// as none, so it is refused. TIMER 0 makes a timed level whose time is
// already up: its first frame ends it.
TEST_F(LevelFile, TimerTakesWholeSecondsUpToTheHudsLongest)
{
    const struct {
        const char* value;
        const char* refusal;  // null: taken
        bool ends_at_once;    // taken: the first frame ends the level
    } cases[] = {
        {"1e30", "TIMER 1e30 is not a whole number of seconds from 0 to 5999", false},
        {"99999999999999999999", "TIMER 99999999999999999999 is not a whole number of seconds from 0 to 5999",
         false},
        {"12abc", "TIMER 12abc is not a whole number of seconds from 0 to 5999", false},
        {"-5", "TIMER -5 is not a whole number of seconds from 0 to 5999", false},
        {"2.5", "TIMER 2.5 is not a whole number of seconds from 0 to 5999", false},
        {"6000", "TIMER 6000 is not a whole number of seconds from 0 to 5999", false},
        {"12 seconds", "TIMER 12 seconds is not a whole number of seconds from 0 to 5999", false},
        {"-0", "TIMER -0 is not a whole number of seconds from 0 to 5999", false},
        {"+7", "TIMER +7 is not a whole number of seconds from 0 to 5999", false},
        {"60\t", nullptr, false},
        {"0", nullptr, true},
        {"60", nullptr, false},
        {"5999", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        level_state = level_record{};
        level_state.level_timer = -1.0f;
        write("TIMED.lev", std::string("# timed\r\nTIMER ") + c.value + "\r\n");
        char pre_movie[PLAYLIST_NAME_SIZE] = "";
        if (c.refusal) {
            const trapped_exit e = run_to_exit([&] { level_file_read(pre_movie, "TIMED.lev", 0); });
            EXPECT_EQ(e.message, std::string(c.refusal) + "\nfile TIMED.lev line 2");
            continue;
        }
        exit_trap trap;
        level_file_read(pre_movie, "TIMED.lev", 0);
        EXPECT_EQ(level_state.level_timer, float(std::stoi(c.value)));
        level_state.live.lives = 1;
        level_state.treasures_total = 1;
        state_machine.frame_dt = 1.0f / 30;
        state_machine.game_state = GAME_STATE_PLAYING;
        level_timer_update();
        game_frame_end_tests();
        EXPECT_EQ(state_machine.game_state == GAME_STATE_LEVEL_OVER, c.ends_at_once);
    }
}

// A line reads the same as the file's last line without a line end as it
// does with LF, CR LF or CR after it: a FLIC or ROOM line of the keyword
// alone is refused wherever it stands.
TEST_F(LevelFile, LastLineWithoutItsEndReadsAsWithOne)
{
    const struct {
        const char* line;
        const char* refusal;
    } lines[] = {
        {"FLIC", "a FLIC line needs the name of its playlist\nfile END.lev line 2"},
        {"ROOM", "a ROOM line needs a name, x y z and six links or none\nfile END.lev line 2"},
    };
    for (const auto& l : lines) {
        for (const char* end : {"", "\n", "\r\n", "\r"}) {
            SCOPED_TRACE(testing::PrintToString(std::string(l.line) + end));
            write("END.lev", std::string("# the end\r\n") + l.line + end);
            char pre_movie[PLAYLIST_NAME_SIZE] = "";
            const trapped_exit e = run_to_exit([&] { level_file_read(pre_movie, "END.lev", 0); });
            EXPECT_EQ(e.message, l.refusal);
        }
    }
}

// A level file cut off before its first ROOM line has no start: the
// refusal names the file, whole however long its name.
TEST_F(LevelFile, LevelWithoutRoomsNamesItsFile)
{
    const struct {
        const char* what;
        std::string level;
    } cases[] = {
        {"a short name", "CUTOFF"},
        {"a name that runs past the message's 255 bytes", std::string(240, 'L')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& level = c.level;
        write((level + ".lev").c_str(), "# rooms to come\r\nTIMER 60\r\n");
        char pre_movie[PLAYLIST_NAME_SIZE] = "";
        const trapped_exit e = run_to_exit([&] { level_load(pre_movie, level.c_str(), 0); });
        EXPECT_EQ(e.message, "ERROR: bad level starting position\nfile " + level + ".lev");
        std::remove((level + ".lev").c_str());
    }
}

// A ROOM line whose links stop before the sixth still makes its room,
// at its origin and without links (links count only when all six are
// there); the log says so. The rooms keep file order.
TEST_F(LevelFile, RoomLinesWithLinksCutShortMakeUnlinkedRooms)
{
    const struct {
        const char* name;
        const char* text;
        const char* links;  // each room's N S E W U D, "-" for no link
        const char* log;
    } cases[] = {
        {"one link", "ROOM ROOMA 0 0 0 ROOMB\r\nROOM ROOMB 20 0 0 ROOMA NULL NULL NULL NULL NULL\r\n",
         "ROOMA ------ ROOMB A-----",
         "CUT.lev line 1: room ROOMA has 1 of its six links; it is made without links\n"},
        {"five links", "ROOM ROOMA 0 0 0 NULL ROOMB NULL NULL NULL NULL\r\nROOM ROOMB 20 0 0 ROOMA A A A A\r\n",
         "ROOMA -B---- ROOMB ------",
         "CUT.lev line 2: room ROOMB has 5 of its six links; it is made without links\n"},
        {"the last line cut off", "# rooms\r\nROOM ROOMA 0 0 0 NULL ROOMB NULL NULL NULL NULL\r\n"
                                  "ROOM ROOMB 20 0 0 ROOMA NULL NU",
         "ROOMA -B---- ROOMB ------",
         "CUT.lev line 3: room ROOMB has 3 of its six links; it is made without links\n"},
        {"no links at all", "ROOM ROOMA 0 0 0\r\nROOM ROOMB 20 0 0\r\n", "ROOMA ------ ROOMB ------", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        room_list_free();
        world.room_list = nullptr;
        world.start_room = nullptr;
        write("CUT.lev", c.text);
        char pre_movie[PLAYLIST_NAME_SIZE] = "";
        exit_trap trap;
        testing::internal::CaptureStdout();
        level_file_read(pre_movie, "CUT.lev", 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        std::string rooms;
        for (const room* r = world.room_list; r; r = r->next) {
            rooms += std::string(rooms.empty() ? "" : " ") + r->name + " ";
            for (int side = 0; side < ROOM_SIDES; ++side)
                rooms += room_link(r, side) ? room_link(r, side)->name[4] : '-';
        }
        EXPECT_EQ(rooms, c.links);
        ASSERT_NE(world.room_list, nullptr);
        ASSERT_NE(world.room_list->next, nullptr);
        EXPECT_EQ(world.room_list->next->origin.x, 20.0f);
    }
}

// A level file packed with lines that end in LF alone or in CR alone (or
// some in one end, some in another) reads as the same file in CR LF
// does: every line its own, numbered as the editor shows it.
TEST_F(LevelFile, LinesEndingInLfAloneReadAsCrLfOnes)
{
    const std::string rooms[] = {"# two rooms", "ROOM ROOMA 0 0 0 NULL NULL NULL NULL NULL NULL",
                                 "# a long comment " + std::string(400, '-'),
                                 "ROOM ROOMB 20 0 0 NULL NULL NULL NULL NULL NULL"};
    const struct {
        const char* ends;  // the line end of each line: C for CR LF, L for LF, R for CR
        bool fatal;        // the last ROOM line without its links and origin
    } cases[] = {{"CCCC", false}, {"LLLL", false}, {"LCLC", false}, {"CLCL", false},
                 {"RRRR", false}, {"RCLR", false}, {"CCCC", true},  {"LLLL", true},
                 {"CLLC", true},  {"RRRR", true},  {"LRRC", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ends) + (c.fatal ? " fatal" : ""));
        std::string text;
        for (int i = 0; i < 4; ++i)
            text += (i == 3 && c.fatal ? std::string("ROOM ROOMB") : rooms[i]) +
                    (c.ends[i] == 'C' ? "\r\n" : c.ends[i] == 'L' ? "\n" : "\r");
        std::string error;
        ASSERT_TRUE(wpr_write("LFLEVEL.WPR", {{"LFLEVEL.lev", {text.begin(), text.end()}}}, &error)) << error;
        resources_from_archives("LFLEVEL.WPR");
        if (c.fatal) {
            const trapped_exit e = run_to_exit([] { level_room_lines("LFLEVEL.lev"); });
            EXPECT_EQ(e.message,
                      "a ROOM line needs a name, x y z and six links or none\nfile LFLEVEL.lev line 4");
            continue;
        }
        exit_trap trap;
        const std::vector<level_room_line> lines = level_room_lines("LFLEVEL.lev");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].name, "ROOMA");
        EXPECT_EQ(lines[1].name, "ROOMB");
        EXPECT_EQ(lines[1].origin.x, 20.0f);
        EXPECT_TRUE(lines[1].linked);
    }
}

}  // namespace
