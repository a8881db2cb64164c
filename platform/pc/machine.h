// The one PC that the DOS programs run on: setting it up, tearing it
// down, and the hooks that tests and tools use to drive it.
//
// The machine starts on first use with pc_machine_config_from_environment():
// the host back end the environment asks for, the card VURDA_CARD
// names ("default"; "vga": mode 13h only; "banked": no linear frame
// buffer), and a Windows 95 DOS box when VURDA_WIN95 is 1. A program or
// a test may start it explicitly with its own configuration instead;
// pc_machine_init replaces a running machine.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/host.h"
#include "platform/pc/sound.h"
#include "platform/pc/video.h"

struct pc_machine_config {
    pc_card_config card = pc_card_default();
    pc_sound_config sound;
    std::uint64_t tsc_hz = 200'000'000;  // nominal processor clock
    std::uint32_t port_cost_ns = 1000;   // machine time taken by one port access
    std::uint32_t tsc_cost_ns = 50;      // machine time taken by one counter read (virtual clock)
    // A counter read that finds the virtual clock where the previous read
    // left it belongs to a loop that waits on the clock: each such read in
    // a row costs twice the one before, up to this much machine time.
    std::uint32_t waiting_read_ns = 1'000'000;
    // The DOS programs run in a Windows 95 DOS box: the multiplex interrupt
    // answers Windows' queries (dpmi.h) and MSSW95 reports the sound card
    // (dos_exec.h). Off: plain DOS.
    bool windows95_box = false;
    // The host back end; null: host_create_from_environment().
    std::shared_ptr<host_backend> host;
};

pc_machine_config pc_machine_config_from_environment();
void pc_machine_init(const pc_machine_config& config);
// Closes the host (saving the screenshot the environment asked for);
// false when an output of the host could not be written.
bool pc_machine_shutdown();
// Ends the process with `status` from wherever the program stands (the
// machine is not torn down): the screen as it is now is shown, and the
// host writes what the run leaves behind (screenshot, text screen, sound
// file), as a shutdown would. Nothing else on the way out does it: the
// host may be held by the program as well as by the machine.
[[noreturn]] void pc_machine_exit(int status);

host_backend& pc_host();

// Machine time in nanoseconds since the machine started.
std::uint64_t pc_time_ns();
// Virtual clock: moves machine time forward by `ns`, delivering every
// interrupt at the time it falls due. On a real clock it waits.
void pc_advance_time(std::uint64_t ns);

// Test hooks: scan-code bytes typed now (after those already waiting in
// the keyboard controller); a joystick on the game port (replaces the host's).
void pc_feed_scancodes(std::span<const std::uint8_t> bytes);
void pc_feed_scancode(std::uint8_t byte);
void pc_set_joystick(const host_joystick& joystick);

// For a program that waits for the user in a loop of its own (polling the
// BIOS keyboard and the game port): once the host's input has ended and
// the grace after it has passed, or once the key script has held at a
// wait line for the grace (nothing the program shows here ends it), the
// run ends as one whose program waits for keys in vain (status 3).
void pc_end_if_waiting_in_vain();

// The program's answer to whether it runs on without the user: it plays
// its keys back from a recording, or goes on to or from one by itself
// (null: never). While it does, a headless run whose key script has ended
// goes on; once it stops, the run has its grace again before it ends as
// one that waits for keys in vain.
void pc_keyboard_set_replay_query(bool (*replaying)());
