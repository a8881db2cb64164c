// The setup program: its start, main menu, error box and exit, and what
// the dialogs share.
#pragma once

#include <string>

// Error kinds of setup_error_box.
constexpr int SETUP_ERROR_NO_DRIVERS = 1;
constexpr int SETUP_ERROR_NO_LIST = 2;
constexpr int SETUP_ERROR_HARDWARE = 4;
constexpr int SETUP_ERROR_SAVE = 5;
constexpr int SETUP_ERROR_VALUE_MISSING = 10000;
constexpr int SETUP_ERROR_BOTH_EMPTY = 10001;

int setup_main(int argc, char** argv);
void setup_error_box(int kind);
// 1 Video Configuration, 2 Audio Configuration, 3 Done, 0 cancelled.
int main_menu();
void setup_exit_handler();

// The run's own state; the other records of the program are the
// screen's (screen.h), the forms' (form.h), the drivers' (drivers.h),
// the video modes' (video_modes.h) and vurda.cfg's (config.h).
struct setup_state {
    // The program's path (argv[0]), "" when unknown.
    std::string program_path;
    // What the audio test notes before reporting kind 4.
    std::string sound_error_note;
    // A configuration file could not be written: the run ends in failure.
    bool config_save_failed = false;
    // The sound menu's focus, kept between its visits.
    int sound_menu_focus = 1;
};
extern setup_state setup;

// Every record of the program back to its start values (setup_main's
// start; tests between runs).
void setup_reset();

// Test hook: called by the exit handler before the screen found at
// start comes back (the final screen is still up).
extern void (*setup_before_exit_hook)();
