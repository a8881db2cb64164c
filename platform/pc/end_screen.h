// A DOS program's last words on the PC's text screen in its window (why
// it ends, its exit text), and the one key that screen waits for: what
// the game and the emulator both show when they end.
#pragma once

#include <string>

// What the program does once the screen waits for its key, after the keys
// that waited before it are dropped (the game tells its key script that a
// menu waits); null: nothing.
using pc_end_screen_waiting = void (*)();

// `message` on the text screen, broken between words into rows of at
// most 79 columns (a longer word is cut into rows of 79), then in a
// window pc_end_screen_key_wait. A graphics mode gives way to a clear
// text screen; on the text screen the message follows what is there, as
// DOS's error stream writes it. Headless the screen is the same, kept
// for VURDA_TEXT_SCREEN, and no key is waited for: the caller has written
// the message to standard error. With no message, nothing.
void pc_end_screen_show(const std::string& message, pc_end_screen_waiting waiting = nullptr);

// Drops the keys waiting in the BIOS keyboard, calls `waiting`, then
// waits for one key there, unless the user has asked the program to end.
// The BIOS keyboard must be the one that takes the keys by then.
void pc_end_screen_key_wait(pc_end_screen_waiting waiting = nullptr);
