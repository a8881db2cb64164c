// The Windows keyboard: the same key_state_table and "UK" recording
// batches as the DOS keyboard, filled from the buffered keyboard device.
#pragma once

#include "platform/win32/keyboard_device.h"

// Creates and sets up the device; every failure is fatal.
void InitDirectInput();
int EnumKeyboardCallback(const keydev_instance* device, void* context);
// What taking the keyboard came to.
enum class keyboard_taken { acquired, away };
// Takes the keyboard, bringing the window to the foreground first. While
// another application has the input the keyboard is away at once (the
// game then waits paused for the focus, without retries); any other
// refusal is tried ACQUIRE_TRIES times, ACQUIRE_RETRY_WAIT apart, and then
// ends the game with "Failed to acquire the keyboard!".
keyboard_taken AquireKeyboardRetry();
// On activation: acquires again and forgets every key state.
void ReacquireKeyboard();
// On deactivation.
void UnacquireKeyboard();
// Non-zero while the input object exists.
int KeyboardInitialized();

constexpr int ACQUIRE_TRIES = 12;
constexpr float ACQUIRE_RETRY_WAIT = 0.5f;

// A closed window, Ctrl-C, SIGTERM or a hang-up: the game's own quit
// (shutdown_exit, the level ended, the recording cut back to its last
// whole frame), once. Nothing when none was asked for.
void win_quit_on_request();

// Forgets the device (platform_win_reset).
void win_keyboard_reset();
