// A PC with a headless host on a virtual clock for the setup's screens,
// keys typed from a script, the sound kit bound to it, and a fresh
// folder to work in.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/pc/video.h"
#include "tests/support/test_files.h"

struct setup_machine_options {
    pc_card_config card = pc_card_default();
    // Key script lines without times: one key every second, from 1 s on.
    std::string keys;
    // The setup runs in a Windows 95 DOS box (MSSW95 reports the card).
    bool windows95_box = false;
    bool sound_card = true;
};

// The machine alone (setup_main sets up the rest).
void setup_machine_start(const setup_machine_options& options = {});
void setup_machine_stop();
// Starts the machine and the screen (screen_init); the clock shows a fixed day.
void setup_start(const setup_machine_options& options = {});
void setup_stop();

// The screen as text: 25 lines of 80 characters in UTF-8 (code page 437).
std::string screen_text();
// Row `row` of the screen: its 80 characters as code page 437 bytes.
std::string screen_row(int row);
// The attributes of the screen: 25 lines of 80 hexadecimal pairs.
std::string screen_attributes();
int attribute_at(int column, int row);
int character_at(int column, int row);

// The driver images and driver list files of the demo folder.
void write_demo_drivers();

// Compares text with tests/setup/golden/<name> (VURDA_UPDATE_GOLDENS=1 writes it).
::testing::AssertionResult matches_golden(const std::string& name, const std::string& text);

class SetupScreen : public ::testing::Test {
protected:
    void SetUp() override { setup_start(); }
    void TearDown() override { setup_stop(); }
};
