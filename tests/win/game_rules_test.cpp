// Where the Windows game configures and ends differently from the DOS
// game: the page-flip flag of vurda.cfg kept, and the pause before the
// desktop comes back when no exit is under way yet. (Its start without
// the memory probe is checked in the cross-playback runs.)
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/exit.h"
#include "graphics/video/vidsys_state.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "tests/support/exit_trap.h"
#include "tests/win/win_fixture.h"

namespace {

class WinGameRules : public WinLayer {
protected:
    void SetUp() override
    {
        WinLayer::SetUp();
        vidsys_reset();
    }
    void TearDown() override
    {
        vidsys_reset();
        exit_game = {};
        WinLayer::TearDown();
    }
    temp_directory folder;
};

TEST_F(WinGameRules, PageFlipFlagIsKeptAndWrittenBack)
{
    write_file(CONFIG_FILE_NAME, "R640x480x256 1\nM4\n");
    exit_trap trap;
    testing::internal::CaptureStdout();
    read_config_file();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("ignoring page flip option."), std::string::npos) << log;
    EXPECT_EQ(vidsys.flag, 1);
    write_config_file();
    EXPECT_EQ(read_file(CONFIG_FILE_NAME).substr(0, 15), "R640x480x256 1\n");
}

// Seconds the shut-down takes, run directly or from an exit.
double shutdown_seconds(const std::function<void()>& run)
{
    const uint64_t start = test_host().now_ns();
    run();
    return double(test_host().now_ns() - start) * 1e-9;
}

TEST_F(WinGameRules, ShutDownPausesUnlessAnExitIsUnderWay)
{
    exit_trap trap;
    exit_game.shutdown = vurda_deinit;
    testing::internal::CaptureStdout();
    // The end of the message loop: no exit under way.
    EXPECT_GE(shutdown_seconds([] { vurda_deinit(); }), 0.6);
    // The fatal path's first pass shuts down before it marks the exit.
    EXPECT_GE(shutdown_seconds([] { run_to_exit([] { graceful_exit("boom"); }); }), 0.6);
    exit_reset_guard();
    // The normal quit marks the exit first.
    EXPECT_LT(shutdown_seconds([] { run_to_exit([] { shutdown_exit(""); }); }), 0.6);
    exit_reset_guard();
    testing::internal::GetCapturedStdout();
}

}  // namespace
