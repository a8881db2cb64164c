// The world list (vurda.gam), the player list (player.lst) and the players'
// progress files (.plr) in a scratch folder: fields a world line lacks,
// the file's byte offsets, fresh profiles, the list's order and marks,
// and the world select built from a record.
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/byte_order.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "shell/level.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/unfinished_saves.h"
#include "shell/view_size.h"
#include "shell/world_list.h"
#include "tests/support/child_run.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile = profile_state{};
        platform_common.game_language = 0;
    }
    void TearDown() override
    {
        profile = profile_state{};
        // An empty world list again for the tests after these.
        fs::remove(WORLD_LIST_NAME);
        world_list_load();
    }
    // The world list of WorldLinesInheritMissingFields as it reads.
    void expect_inherited_fields();
    temp_directory folder;
    exit_trap trap;
};

// Lines end in CR LF, in LF alone or in CR alone, each the same.
TEST_F(ProfileFiles, WorldLinesInheritMissingFields)
{
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        write_file(WORLD_LIST_NAME, "world0 HALLS bonus0 100 60" + end + "world1 CAVES bonus1 200 70" + end +
                                        "world2 TOWERS" + end + end + "world3 LAST");
        expect_inherited_fields();
    }
}

void ProfileFiles::expect_inherited_fields()
{
    ASSERT_EQ(world_list_load(), 1);
    ASSERT_EQ(world_count(), 4) << "a blank line is no world; the last line needs no line end";
    EXPECT_EQ(startup_flags.shell_mode, 1);
    const world_entry* third = world_at(2);
    EXPECT_STREQ(third->base, "world2");
    EXPECT_STREQ(third->title, "TOWERS");
    EXPECT_STREQ(third->bonus, "bonus1");
    EXPECT_EQ(third->best_score, 200);
    EXPECT_EQ(third->best_time, 70);
    EXPECT_STREQ(world_at(3)->title, "LAST");
    EXPECT_STREQ(world_at(3)->bonus, "bonus1");
    start_record rec{};
    world_bonus_start_record(&rec, 1);
    EXPECT_STREQ(rec.archive, "bonus1.wpr");
    EXPECT_STREQ(rec.level, "bonus1");
    EXPECT_EQ(world_current(), 1);
    EXPECT_EQ(world_next(&rec), 1);
    EXPECT_STREQ(rec.archive, "world2.wpr");
    world_start_record(&rec, 3);
    EXPECT_EQ(world_next(&rec), 0);
}

TEST_F(ProfileFiles, OneWorldMeansNoShellAndNoListNoWorlds)
{
    write_file(WORLD_LIST_NAME, "world0 HALLS\r\n");
    ASSERT_EQ(world_list_load(), 1);
    EXPECT_EQ(world_count(), 1);
    EXPECT_EQ(startup_flags.shell_mode, 0);
    fs::remove(WORLD_LIST_NAME);
    EXPECT_EQ(world_list_load(), 0);
    EXPECT_EQ(world_count(), 0);
    EXPECT_EQ(startup_flags.shell_mode, 0);
}

TEST_F(ProfileFiles, WorldListsThatDoNotFitAreRefused)
{
    std::string many;
    for (int i = 0; i <= MAX_WORLDS; ++i)
        many += "w" + std::to_string(i) + " T\r\n";
    write_file(WORLD_LIST_NAME, many);
    EXPECT_FATAL(world_list_load(), "vurda.gam: more than 20 worlds\nfile vurda.gam line 21");
    write_file(WORLD_LIST_NAME, "a_base_name_of_sixteen HALLS\r\n");
    EXPECT_FATAL(world_list_load(),
                 "vurda.gam: name too long: a_base_name_of_sixteen\nfile vurda.gam line 1");
}

// A NUL byte cannot stand in a text line: the file is damaged, and the
// message names its line.
TEST_F(ProfileFiles, WorldListWithANulByteIsRefused)
{
    using namespace std::string_literals;
    const std::pair<std::string, const char*> cases[] = {
        {"\0"s, "ERROR: a NUL byte in the line \"\\x00\"\nfile vurda.gam line 1"},
        {"world0 HALLS\r\n\0world1 CAVES\r\n"s,
         "ERROR: a NUL byte in the line \"\\x00world1 CAVES\"\nfile vurda.gam line 2"},
        {"world0 HALLS\r\nworld1 CA\0VES\r\n"s,
         "ERROR: a NUL byte in the line \"world1 CA\\x00VES\"\nfile vurda.gam line 2"},
    };
    for (const auto& [text, message] : cases) {
        write_file(WORLD_LIST_NAME, text);
        EXPECT_FATAL(world_list_load(), message);
    }
}

// Every fatal way out of the world list closes its file: a program that
// traps the exit and reads damaged lists again and again (the fuzzer does)
// keeps no descriptor.
TEST_F(ProfileFiles, WorldListFatalsCloseTheFile)
{
    using namespace std::string_literals;
    std::string many;
    for (int i = 0; i <= MAX_WORLDS; ++i)
        many += "w" + std::to_string(i) + " T\r\n";
    const std::string damaged[] = {"a_base_name_of_sixteen HALLS\r\n", "world0 HALLS\r\n\0"s, many};
    const auto open_descriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto before = open_descriptors();
    for (const std::string& text : damaged) {
        write_file(WORLD_LIST_NAME, text);
        for (int i = 0; i < 100; ++i)
            run_to_exit([] { world_list_load(); });
        EXPECT_EQ(open_descriptors(), before) << text.substr(0, 20);
    }
}

TEST_F(ProfileFiles, PlayerFileFieldsSitAtTheirOffsets)
{
    player_record rec;
    rec.worlds_reached = 3;
    rec.world[2] = {1234, 99, WORLD_TREASURES_FOUND, 55};
    rec.world[19] = {7, 8, WORLD_BONUS_FOUND, 100};
    for (int k = 0; k < KEY_ACTIONS; ++k)
        rec.key_bindings[size_t(k)] = 100 + k;
    rec.view_steps = 4;
    rec.bytes[10] = 0xAB;  // a byte no field covers
    const auto bytes = player_record_bytes(rec);
    ASSERT_EQ(bytes.size(), 1934u);
    const uint8_t* p = bytes.data();
    EXPECT_EQ(le32(p + 0), 3u);
    EXPECT_EQ(le32(p + 52 + 81 * 2), 1234u);
    EXPECT_EQ(le32(p + 56 + 81 * 2), 99u);
    EXPECT_EQ(p[76 + 81 * 2], 1);
    EXPECT_EQ(le32(p + 81 + 81 * 2), 55u);
    EXPECT_EQ(le32(p + 52 + 81 * 19), 7u);
    EXPECT_EQ(p[76 + 81 * 19], 2);
    EXPECT_EQ(le32(p + 81 + 81 * 19), 100u);
    EXPECT_EQ(le32(p + 1624), 100u);
    EXPECT_EQ(le32(p + 1624 + 4 * 13), 113u);
    EXPECT_EQ(le32(p + 1680), 4u);
    EXPECT_EQ(p[10], 0xAB);

    player_record back;
    ASSERT_TRUE(player_record_read(&back, p, bytes.size()));
    EXPECT_EQ(back.worlds_reached, 3);
    EXPECT_EQ(back.world[2].best_score, 1234);
    EXPECT_EQ(back.world[2].completion, WORLD_TREASURES_FOUND);
    EXPECT_EQ(back.world[19].bonus_result, 100);
    EXPECT_EQ(back.key_bindings[13], 113);
    EXPECT_EQ(back.view_steps, 4);
    EXPECT_EQ(player_record_bytes(back), bytes);
    EXPECT_FALSE(player_record_read(&back, p, bytes.size() - 1));
}

TEST_F(ProfileFiles, AFilesCountsAreHeldToWhatTheGameHolds)
{
    const struct {
        uint32_t worlds, steps;  // as the file holds them
        int held_worlds, held_steps;
    } cases[] = {
        {3, 4, 3, 4},
        {0x7FFFFFFF, 0x80000000, MAX_WORLDS, -VIEW_STEPS_MAX},
        {0x80000000, 0x7FFFFFFF, 0, VIEW_STEPS_MAX},
        {0xFFFFFFFF, 0xFFFFFFFD, 0, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worlds);
        auto bytes = player_record_bytes(player_record{});
        put_le32(bytes.data() + PLR_WORLDS_REACHED, c.worlds);
        put_le32(bytes.data() + PLR_VIEW_STEPS, c.steps);
        player_record back;
        ASSERT_TRUE(player_record_read(&back, bytes.data(), bytes.size()));
        EXPECT_EQ(back.worlds_reached, c.held_worlds);
        EXPECT_EQ(back.view_steps, c.held_steps);
    }
}

TEST_F(ProfileFiles, PlayerFileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"JO ANNA", "JO_ANNA_.plr"},
        {"DRELIX", "DRELIX__.plr"},
        {"ABCDEFGHIJ", "ABCDEFGH.plr"},
        {"A.B/C", "A_B_C___.plr"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(player_file_name(name), file) << name;
}

TEST_F(ProfileFiles, NewProfileIsWrittenWithTheLanguagesKeys)
{
    platform_common.game_language = 1;
    profile.current = "NEU";
    start_record rec{};
    write_file(WORLD_LIST_NAME, "world0 HALLS\r\nworld1 CAVES\r\n");
    world_list_load();
    player_file_load(&rec);
    const std::string bytes = read_file("NEU_____.plr");
    ASSERT_EQ(bytes.size(), 1934u);
    for (int k = 0; k < KEY_ACTIONS; ++k)
        EXPECT_EQ(le32(reinterpret_cast<const uint8_t*>(bytes.data()) + 1624 + 4 * k),
                  uint32_t(default_key_bindings[1][k]));
    EXPECT_STREQ(rec.archive, "world0.wpr");
    EXPECT_FALSE(fs::exists("NEU_____.plr.new"));

    // The live bindings go into the file on the next save.
    platform_common.key_bindings[7] = 46;
    player_file_save();
    profile.record = player_record{};
    player_file_load(&rec);
    EXPECT_EQ(profile.record.key_bindings[7], 46);
    platform_common.key_bindings[7] = default_key_bindings[0][7];
}

TEST_F(ProfileFiles, PlayerListIsSortedAndMarksTheCurrentPlayer)
{
    profile.players = {"ZOE", "ANNA"};
    profile.current = "ZOE";
    player_list_save();
    EXPECT_EQ(read_file(PLAYER_LIST_NAME), "ANNA\r\nZOE*\r\n") << "a DOS text file";
    profile = profile_state{};
    player_list_load();
    EXPECT_EQ(profile.players, (std::vector<std::string>{"ANNA", "ZOE"}));
    EXPECT_EQ(profile.current, "ZOE");
    EXPECT_TRUE(fs::exists("ZOE_____.plr")) << "the marked player's file is read (made when missing)";
}

TEST_F(ProfileFiles, PlayerListLines)
{
    std::vector<std::string> players;
    EXPECT_EQ(player_list_parse("  anna  \r\nbob*\r\n"
                                "A_NAME_LONGER_THAN_NINETEEN\r\n"
                                "\r\nAFTER\r\n",
                                &players),
              "BOB");
    EXPECT_EQ(players, (std::vector<std::string>{"ANNA", "BOB", "A_NAME_LONGER_THAN_"}));
    // Lines that end in CR alone, or in LF alone, read as the same lines.
    for (const char* text : {"  anna  \rbob*\rCARL\r\rAFTER\r", "  anna  \nbob*\nCARL\n\nAFTER\n"}) {
        EXPECT_EQ(player_list_parse(text, &players), "BOB");
        EXPECT_EQ(players, (std::vector<std::string>{"ANNA", "BOB", "CARL"}));
    }
    std::string many;
    for (int i = 0; i < MAX_PLAYERS + 5; ++i)
        many += "P" + std::to_string(i) + "\n";
    player_list_parse(many, &players);
    EXPECT_EQ(players.size(), size_t(MAX_PLAYERS));
    EXPECT_FATAL(player_list_load(), "player.lst");
}

// Whatever a list holds is saved so that it reads back as it was read:
// a name never keeps a '*' at its end, and a carriage return alone ends
// its line (a line of a '*' alone names no one).
TEST_F(ProfileFiles, PlayerListSurvivesItsOwnSave)
{
    struct list_case {
        const char* text;
        const char* saved;
    };
    const list_case cases[] = {
        {"B*\r*\nA*\n", "A*\r\nB\r\n"},
        {"C\r\r\nD **\r\n", "C\r\n"},
        {"E\r*\nF\n", "E\r\nF\r\n"},
        {"G*H\n", "G*H\r\n"},
    };
    for (const auto& [text, saved] : cases) {
        profile = profile_state{};
        write_file(PLAYER_LIST_NAME, text);
        player_list_load();
        const std::vector<std::string> players = profile.players;
        const std::string current = profile.current;
        player_list_save();
        EXPECT_EQ(read_file(PLAYER_LIST_NAME), saved) << text;
        profile = profile_state{};
        player_list_load();
        EXPECT_EQ(profile.current, current) << text;
        player_list_save();
        EXPECT_EQ(read_file(PLAYER_LIST_NAME), saved) << text;
    }
}

// A NUL byte ends the text of its line: the name is what comes before it,
// the line after it is read all the same, and neither the save nor the
// marked player's file name keeps a byte of what followed it.
TEST_F(ProfileFiles, PlayerListLineWithANulByte)
{
    using namespace std::string_literals;
    struct nul_case {
        const char* name;
        std::string text;
        const char* saved;
        std::vector<std::string> player_files;  // made: the marked player's
    };
    const nul_case cases[] = {
        {"inside a name, the mark after it", "ANNA\nT\0U R*\nZOE\n"s, "ANNA\r\nT\r\nZOE\r\n", {}},
        {"after a marked name", "T*\0U R\r\nANNA\n"s, "ANNA\r\nT*\r\n", {"T_______.plr"}},
        {"a whole line", "\0\nBOB*\n"s, "BOB*\r\n", {"BOB_____.plr"}},
        {"a line holding nothing else", "CARL\n\0\r\nDORA*\n"s, "CARL\r\nDORA*\r\n", {"DORA____.plr"}},
    };
    for (const nul_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& made : std::vector<fs::path>(fs::directory_iterator("."), {}))
            fs::remove(made);
        profile = profile_state{};
        write_file(PLAYER_LIST_NAME, c.text);
        player_list_load();
        player_list_save();
        EXPECT_EQ(read_file(PLAYER_LIST_NAME), c.saved);
        std::vector<std::string> player_files;
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().extension() == PLAYER_FILE_EXTENSION)
                player_files.push_back(entry.path().filename().string());
        EXPECT_EQ(player_files, c.player_files);
    }
}

// A player file of the wrong size is kept beside as NAME____.bad, the log
// says so, and the player goes on with a fresh record.
TEST_F(ProfileFiles, DamagedPlayerFileIsKeptAside)
{
    write_file(WORLD_LIST_NAME, "world0 HALLS\r\nworld1 CAVES\r\n");
    world_list_load();
    profile.current = "ANNA";
    for (const size_t size : {size_t(1000), size_t(PLAYER_FILE_SIZE + 1), size_t(0)}) {
        const std::string damaged(size, '\x07');
        write_file("ANNA____.plr", damaged);
        fs::remove("ANNA____.bad");
        testing::internal::CaptureStdout();
        start_record rec{};
        player_file_load(&rec);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "player file damaged: ANNA____.plr, kept as ANNA____.bad\n")
            << size;
        EXPECT_EQ(read_file("ANNA____.bad"), damaged);
        EXPECT_EQ(read_file("ANNA____.plr").size(), size_t(PLAYER_FILE_SIZE));
        EXPECT_EQ(profile.record.worlds_reached, 0);
        EXPECT_STREQ(rec.archive, "world0.wpr");
    }
    // A missing file is no damage: a fresh one, nothing kept.
    fs::remove("ANNA____.plr");
    fs::remove("ANNA____.bad");
    testing::internal::CaptureStdout();
    player_file_load(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists("ANNA____.bad"));
}

// Files copied from a DOS disk carry upper-case names: the list and the
// player's file are found without regard to case, and saves replace them
// in place rather than beside them.
TEST_F(ProfileFiles, PlayerFilesFromADosDiskAreFoundWhateverTheirCase)
{
    write_file(WORLD_LIST_NAME, "world0 HALLS\r\nworld1 CAVES\r\n");
    world_list_load();
    profile.current = "ANNA";
    player_record_fresh();
    profile.record.worlds_reached = 2;
    const std::array<uint8_t, PLAYER_FILE_SIZE> bytes = player_record_bytes(profile.record);
    write_file("ANNA____.PLR", std::string(bytes.begin(), bytes.end()));
    write_file("PLAYER.LST", "ANNA*\r\nBOB\r\n");
    profile = profile_state{};
    player_list_load();
    EXPECT_EQ(profile.players, (std::vector<std::string>{"ANNA", "BOB"}));
    EXPECT_EQ(profile.current, "ANNA");
    EXPECT_EQ(profile.record.worlds_reached, 2) << "the upper-case player file is read";
    player_list_save();
    player_file_save();
    EXPECT_EQ(read_file("PLAYER.LST"), "ANNA*\r\nBOB\r\n");
    EXPECT_FALSE(fs::exists(PLAYER_LIST_NAME));
    EXPECT_FALSE(fs::exists("ANNA____.plr"));
    EXPECT_EQ(read_file("ANNA____.PLR").size(), size_t(PLAYER_FILE_SIZE));
}

// A killed save leaves its new file; the next start removes every one.
TEST_F(ProfileFiles, StartRemovesWhatKilledSavesLeft)
{
    const char* leftovers[] = {"player.lst.new", "ANNA____.plr.new", "B_______.plr.new", "C_______.PLR.new"};
    for (const char* name : leftovers)
        write_file(name, "half");
    write_file("notes.new", "mine");
    write_file("ANNA____.plr", "kept");
    unfinished_saves_remove();
    for (const char* name : leftovers)
        EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_EQ(read_file("notes.new"), "mine");
    EXPECT_EQ(read_file("ANNA____.plr"), "kept");
}

// ... also beside the file a linked player list or player file leads to,
// and only there.
TEST_F(ProfileFiles, StartRemovesWhatKilledSavesLeftBesideLinkedFiles)
{
    fs::create_directory("keep");
    fs::create_symlink("keep/list.txt", PLAYER_LIST_NAME);
    fs::create_symlink("keep/anna.dat", "ANNA____.plr");
    for (const char* name : {"keep/list.txt.new", "keep/anna.dat.new", "keep/bob.dat.new"})
        write_file(name, "half");
    unfinished_saves_remove();
    EXPECT_FALSE(fs::exists("keep/list.txt.new"));
    EXPECT_FALSE(fs::exists("keep/anna.dat.new"));
    EXPECT_EQ(read_file("keep/bob.dat.new"), "half");
    EXPECT_TRUE(fs::is_symlink(PLAYER_LIST_NAME));
}

// The list and a player's file are replaced as their user left them: a
// private file stays private, a link stays a link and the file it leads
// to is written.
TEST_F(ProfileFiles, SavesKeepPermissionsAndLinks)
{
    const fs::perms private_file = fs::perms::owner_read | fs::perms::owner_write;
    const struct {
        const char* name;
        const char* link_to;  // null: the file itself
    } cases[] = {
        {"private files", nullptr},
        {"linked files", "keep/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& made : std::vector<fs::path>(fs::directory_iterator("."), {}))
            fs::remove_all(made);
        fs::create_directory("keep");
        std::vector<std::string> files;
        for (const char* name : {PLAYER_LIST_NAME, "ANNA____.plr"}) {
            std::string file = name;
            if (c.link_to) {
                file = std::string(c.link_to) + name;
                fs::create_symlink(file, name);
            }
            write_file(file, "old");
            fs::permissions(file, private_file);
            files.push_back(file);
        }
        profile.players = {"ANNA"};
        profile.current = "ANNA";
        player_list_save();
        player_file_save();
        EXPECT_EQ(read_file(files[0]), "ANNA*\r\n");
        EXPECT_EQ(read_file(files[1]).size(), size_t(PLAYER_FILE_SIZE));
        for (const std::string& file : files)
            EXPECT_EQ(fs::status(file).permissions(), private_file) << file;
        for (const char* name : {PLAYER_LIST_NAME, "ANNA____.plr"})
            EXPECT_EQ(fs::is_symlink(name), c.link_to != nullptr) << name;
        EXPECT_FALSE(fs::exists("player.lst.new") || fs::exists("keep/player.lst.new"));
    }
}

// A user's list or player file they made read-only is not saved, as a
// save that fails is not: the log says so and the file stays as it was.
// (Run as a user other than root: root may write any file.)
TEST_F(ProfileFiles, AFileItsUserMayNotWriteIsNotSaved)
{
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const char* name : {PLAYER_LIST_NAME, "ANNA____.plr"}) {
        write_file(name, "old");
        fs::permissions(name, read_only);
    }
    profile.players = {"ANNA"};
    profile.current = "ANNA";
    const child_result run = run_in_child({.other_user = true}, [] {
        player_list_save();
        player_file_save();
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "player list not saved: player.lst\nplayer file not saved: ANNA____.plr\n");
    for (const char* name : {PLAYER_LIST_NAME, "ANNA____.plr"}) {
        EXPECT_EQ(read_file(name), "old") << name;
        EXPECT_EQ(fs::status(name).permissions(), read_only) << name;
        EXPECT_FALSE(fs::exists(std::string(name) + ".new")) << name;
    }
}

TEST_F(ProfileFiles, WorldSelectShowsReachedWorldsAndTotals)
{
    write_file(WORLD_LIST_NAME, "w0 HALLS b0\r\nw1 caves\r\nw2 TOWERS\r\nw3 DEPTHS\r\nw4 PEAK\r\n");
    world_list_load();
    profile.record.worlds_reached = 3;
    profile.record.world[0] = {12000, 3725, WORLD_BONUS_FOUND, 100};
    profile.record.world[1] = {500, 61, WORLD_TREASURES_FOUND, 40};
    world_select_build();
    const menu_block& menu = profile.world_select;
    ASSERT_EQ(menu.count, 5);
    EXPECT_EQ(menu.item[0].kind, MENU_WORLD_DONE);
    EXPECT_EQ(menu.item[2].kind, MENU_WORLD);
    EXPECT_EQ(std::string(menu.item[1].label), std::string("CAVES") + std::string(27, ' '));
    EXPECT_STREQ(menu.item[0].text1, "HIGH SCORE 12000   BEST TIME 1:02:05");
    EXPECT_STREQ(menu.item[0].text2, "BONUS ROUND 100% - ***100000 POINTS***");
    EXPECT_STREQ(menu.item[1].text2, "BONUS ROUND 40% - 4000 POINTS");
    EXPECT_STREQ(menu.item[2].text1, "");
    EXPECT_STREQ(menu.item[4].label, "BACK TO MAIN MENU");
    EXPECT_EQ(profile.totals.points, 12000 + 100000 + 500 + 4000);
    EXPECT_EQ(profile.totals.levels, 4);
    EXPECT_EQ(profile.totals.time, 3725 + 61);

    platform_common.game_language = 1;
    world_select_build();
    EXPECT_STREQ(menu.item[0].text1, "HIGH SCORE 12000   BESTZEIT 1:02:05");
    EXPECT_STREQ(menu.item[1].text2, "BONUSRUNDE 40% - 4000 PUNKTE");
    EXPECT_STREQ(menu.item[4].label, "ZUM HAUPTMEN]");
}

TEST_F(ProfileFiles, TwentyWorldsAndBackFitTheTable)
{
    std::string text;
    for (int i = 0; i < MAX_WORLDS; ++i)
        text += "w" + std::to_string(i) + " T" + std::to_string(i) + "\n";
    write_file(WORLD_LIST_NAME, text);
    world_list_load();
    profile.record.worlds_reached = 1000;
    profile.record.world[3].bonus_result = 2000000000;
    world_select_build();
    EXPECT_EQ(profile.world_select.count, MAX_WORLDS + 1);
    profile.record.worlds_reached = INT_MAX;
    world_select_build();
    EXPECT_EQ(profile.world_select.count, MAX_WORLDS + 1);
    EXPECT_EQ(profile.totals.points, 100000) << "a result beyond 100 % counts as 100 %";
}

}  // namespace
