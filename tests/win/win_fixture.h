// Test fixture: a fresh Windows layer with a headless host on a virtual
// clock, the program's window, and the Windows platform layer's state as
// at program start; helpers to expect its fatal reports.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "tests/support/test_files.h"

struct win_options {
    std::string key_script;
    // How long the program may wait for keys after the script's last
    // event (by default for ever).
    std::uint64_t keys_grace_ns = UINT64_MAX;
    std::string serial_path;
    bool create_window = true;
    // Ctrl-C, SIGTERM and a hang-up ask the program to quit, as in a
    // program run.
    bool end_on_interrupt = false;
};

// Starts the layer and resets the platform layer; creates the window.
void start_windows(const win_options& options = {});
void stop_windows();
// The host the layer shows through.
host_backend& test_host();

// Runs fn and returns "caption: text" of the fatal box it ended in;
// fails the test when it did not end through ExitProgram(1).
std::string platform_fatal(const std::function<void()>& fn);

#define EXPECT_PLATFORM_FATAL(statement, text)                                                               \
    EXPECT_EQ(platform_fatal([&] { statement; }), std::string(text))

class WinLayer : public ::testing::Test {
protected:
    void SetUp() override { start_windows(options()); }
    void TearDown() override { stop_windows(); }
    virtual win_options options() const { return {}; }
};

// Every byte of the video manager's draw target, line after line without
// padding.
std::vector<uint8_t> target_page_bytes();

// Runs fn in a child process and returns its exit status (-1 when it did
// not exit normally).
int run_in_child(const std::function<int()>& fn);

