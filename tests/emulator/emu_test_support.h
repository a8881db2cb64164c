// Shared set-up of the emulator tests: a fresh machine, the assembled
// test programs with their labels, the headless PC, and frames as PNG.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace emu_test {

// A machine after hw_init with an empty OS image and no program.
void machine_fresh();

// Loads an assembled 64 KB test image: $D800-$FFFF as the OS ROM, the
// rest below $D000 as RAM. Returns its labels.
std::map<std::string, int> machine_with_program(const std::string& name);

// Registers cleared (S = $FF, no flag set), PC at `start`; runs until the
// PC reaches `stop` (with a generous budget).
void cpu_run_from(int start, int stop, int budget = 100000);

// The status byte as pushed (bit 5 set).
uint8_t cpu_status();

// Starts the PC machine on a headless host with a virtual clock.
void pc_headless();
// The stick on that PC's game port (axes -32768..32767, button bits).
void stick(int x, int y, unsigned buttons = 0);

// The monitor's console from now on: the input typed as lines, and a
// transcript of the input and the output as they showed.
void monitor_console_script(const std::string& input);
const std::string& monitor_transcript();
// One visit of the monitor on the input at a scripted console (the
// program's console back afterwards); returns the transcript.
std::string monitor_dialogue(const std::string& input);

// The machine of our OS and demo program from the data directory, reset
// and ready to run, with the data directory as the host device's folder;
// with `disk`, the demo's disk d1.atr in D1:, attached as a user does it
// (the monitor's command 1; no drive has an image at start).
void machine_with_data_images(bool demo_program, bool disk = true);

// Runs whole frames without pacing or presentation, the joystick read at
// each frame's end when one is present; the drawn frame is left in the
// buffer that was current during the last frame.
void run_frames(int count);
const uint8_t* last_frame();

// RGB of a frame buffer through the palette.
std::vector<uint8_t> frame_rgb(const uint8_t* frame);

// Compares an RGB frame with a golden PNG under tests/emulator/golden.
// With VURDA_UPDATE_GOLDENS=1 in the environment the golden is written
// instead (and the comparison passes). Returns an empty string on a
// match, else what differs.
std::string golden_compare(const std::string& name, const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace emu_test
