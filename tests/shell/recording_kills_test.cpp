// Each shipped recording played back as the game plays one named on its
// command line, to the end of its level: the level counts every creature
// the recording kills (the tally's ENEMIES line), and only those. A kill
// counts as the creature's object is removed, so a dead creature that is
// only disabled is missed. A level without enemies is only started.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "host/host.h"
#include "platform/common/exit_landing.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "shell/frame_clock.h"
#include "shell/level.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "shell/world_list.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "world/level_state.h"
#include "world/world.h"

namespace {

// The enemies each recording kills before its level ends.
const std::map<std::string, int> kills_of_recording = {
    {"world0.rec", 0},  {"tour0.rec", 0},  {"forge.rec", 0},   {"rope.rec", 0},  {"gameover.rec", 0},
    {"loft.rec", 0},    {"depths.rec", 0}, {"nestkey.rec", 0}, {"hound.rec", 0}, {"ogre.rec", 1},
    {"chief.rec", 1},   {"arena.rec", 0},  {"pit.rec", 0},     {"spire.rec", 0}, {"mill.rec", 0},
    {"caverns.rec", 0}, {"grotto.rec", 0}, {"works.rec", 3},   {"pikes.rec", 0}, {"chasm.rec", 0},
    {"crypt.rec", 0},   {"bonus0.rec", 0}, {"bonus1.rec", 0},
};

// State machine steps, the recording's frames among them, until its
// level ends: the longest recording is well below.
constexpr int STEP_LIMIT = 6000;

// A line of the build's list of recordings: the recording, its archive,
// its level and its world list line.
struct recording_line {
    std::string recording, archive, level, worlds;
};

std::vector<recording_line> shipped_recordings()
{
    std::ifstream in(std::string(VURDA_SOURCE_DIR) + "/content/demos/recordings.cmake");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<recording_line> lines;
    const std::regex line("\"([^|\"]+)\\|([^|\"]+)\\|([^|\"]+)\\|([^|\"]+)\\|");
    for (std::sregex_iterator i(all.begin(), all.end(), line), end; i != end; ++i)
        lines.push_back({(*i)[1], (*i)[2], (*i)[3], (*i)[4]});
    return lines;
}

class recording_kills : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_clock = {[] { return 1.0f / 30; }, [](float) {}};
    }

    void TearDown() override
    {
        frame_clock = {};
        world_render_hooks_remove();
        // An empty world list again for the tests after this one.
        world_list_load();
    }

    // Plays the recording in a fresh folder of the level's archive and the
    // main one, with the level's line as the world list; returns at the
    // level's end (or the game's, for a recording that loses its last
    // life).
    static void play_to_level_end(const recording_line& r)
    {
        temp_directory folder;
        std::vector<std::string> files = {"main.wpr", r.archive, r.recording};
        // The loose compressed files the game reads beside its archives.
        for (const auto& entry : std::filesystem::directory_iterator(VURDA_SHELL_DATA_DIR))
            if (entry.path().filename().string().back() == '_')
                files.push_back(entry.path().filename().string());
        link_files_here(VURDA_SHELL_DATA_DIR, files);
        write_file("vurda.gam", r.worlds + "\r\n");
        write_file("vurda.cfg", "R320x200x256 0\r\nM9\r\nS9\r\nFMV=OFF\r\nPATH=\r\nL0\r\n");
        host_headless_options host;
        host.virtual_clock = true;
        pc_machine_config config;
        config.host = host_create_headless(host);
        ASSERT_TRUE(config.host);
        pc_machine_init(config);
        platform_dos_reset();
        exit_trap trap;
        try {
            std::string playback = "-P" + r.recording, archive = "-W" + r.archive, level = r.level;
            char program[] = "vurda";
            char* argv[] = {program, playback.data(), archive.data(), level.data(), nullptr};
            vurda_init(4, argv);
            int steps = 0;
            auto step_until = [&](auto done) {
                for (; steps < STEP_LIMIT && !done(); ++steps)
                    game_state_step();
            };
            step_until([] { return state_machine.game_state == GAME_STATE_PLAYING; });
            // A level without enemies has none to kill: its play is left out.
            if (level_state.enemies_total > 0)
                step_until([] {
                    return state_machine.game_state == GAME_STATE_LEVEL_OVER ||
                           state_machine.game_state == GAME_STATE_GAME_OVER;
                });
            EXPECT_LT(steps, STEP_LIMIT) << "the level never ended";
            level_end();
            vurda_deinit();
            resource_reset();
        } catch (const trapped_exit& e) {
            ADD_FAILURE() << "the playback ended in the fatal path: " << e.message;
        } catch (const platform_exit_landing& e) {
            // The recording and the game went apart (the log says where):
            // shut the game down as its exit does, for the next recording.
            ADD_FAILURE() << "the playback ended in the fatal path with code " << e.code;
            level_end_if_active();
            vurda_deinit();
            resource_reset();
        }
        platform_dos_reset();
        pc_machine_shutdown();
    }
};

TEST_F(recording_kills, each_recordings_kills_are_counted_by_its_level)
{
    std::set<std::string> played;
    for (const recording_line& r : shipped_recordings()) {
        SCOPED_TRACE(r.recording);
        played.insert(r.recording);
        const auto kills = kills_of_recording.find(r.recording);
        ASSERT_NE(kills, kills_of_recording.end()) << "a recording whose kills the test does not know";
        ASSERT_NO_FATAL_FAILURE(play_to_level_end(r));
        EXPECT_EQ(level_state.live.enemies_killed, kills->second);
    }
    EXPECT_EQ(played.size(), kills_of_recording.size()) << "a recording of the test is no longer shipped";
}

}  // namespace
