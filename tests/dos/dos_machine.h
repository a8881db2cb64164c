// Test fixture: a fresh PC with a headless host on a virtual clock, the
// DOS layer's state as at program start, and helpers to type keys and to
// expect the layer's fatal reports.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/support/test_files.h"

struct machine_options {
    pc_card_config card = pc_card_default();
    std::string key_script;
    host_joystick joystick;
    // How long the program may wait for keys after the script (UINT64_MAX: for ever).
    std::uint64_t keys_grace_ns = UINT64_MAX;
    // A host of the test's own in place of the headless one (the key
    // script and the joystick above are then unused).
    std::shared_ptr<host_backend> host;
};

// Starts a new machine and resets the DOS layer (keyboard, timer, video,
// recording, palette-independent state).
void start_machine(const machine_options& options = {});
// Removes the keyboard handler, closes a recording, leaves the mode.
void stop_machine();

// Scan-code bytes typed now; the machine runs 20 ms so that all of them
// reach the handler.
void type_bytes(const std::vector<uint8_t>& bytes);

// Runs fn and returns the "place: message" of the fatal report it ended
// in; fails the test when it did not end through ExitProgram(1).
std::string platform_fatal(const std::function<void()>& fn);

#define EXPECT_PLATFORM_FATAL(statement, text)                                                               \
    EXPECT_EQ(platform_fatal([&] { statement; }), std::string(text))

class DosMachine : public ::testing::Test {
protected:
    void SetUp() override { start_machine(options()); }
    void TearDown() override { stop_machine(); }
    virtual machine_options options() const { return {}; }
};

// Runs fn in a child process and returns its exit status (-1 when it
// did not exit normally).
int run_in_child(const std::function<int()>& fn);

