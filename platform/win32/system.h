// The Windows layer: what the Windows program calls in place of the
// system it was written for. One system record behind this interface:
// the host it shows and reads through, the message queue and windows
// (window.h), the desktop services (desktop.h), the performance counter
// (counter.h), files and the serial port (files.h), the display-surface
// library (surfaces.h) and the buffered keyboard device
// (keyboard_device.h).
//
// The system starts on first use with the host the environment asks for
// (host_create_from_environment); a program or a test may start it with
// its own configuration instead. Host events (keys, a closed window, the
// focus) are taken at poll points: a message read, a wait, a keyboard
// read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/host.h"

struct win32_config {
    // The host; null: host_create_from_environment().
    std::shared_ptr<host_backend> host;
    // The desktop's size: what the system metrics report for the screen.
    int screen_width = 640;
    int screen_height = 480;
    // Where the serial port COM2 writes; empty: VURDA_SERIAL names it.
    std::string serial_path;
};

void win32_init(const win32_config& config);
// Closes the host (saving what the environment asked for); false when an
// output of the host could not be written. Later calls return true.
bool win32_shutdown();
// Ends the process with `status` from wherever the program stands (the
// system is not torn down): the front surface as it is now is shown, and
// the host writes what the run leaves behind (screenshot, sound file), as
// a shutdown would.
[[noreturn]] void win32_exit(int status);
bool win32_running();
host_backend& win32_host();

// Takes what the host has for the program: keys for the keyboard device,
// the user closing the window, the focus.
void win32_poll();

// Monotonic host time in milliseconds.
uint32_t win32_tick_ms();
// Lets about `ms` milliseconds pass (a virtual clock moves at once).
void win32_sleep(uint32_t ms);

// The error code of the last failing call (files, the serial port).
uint32_t win32_get_last_error();
void win32_set_last_error(uint32_t code);

// Error codes of the last-error value.
constexpr uint32_t WIN32_ERROR_INVALID_FUNCTION = 1;
constexpr uint32_t WIN32_ERROR_FILE_NOT_FOUND = 2;
constexpr uint32_t WIN32_ERROR_ACCESS_DENIED = 5;
constexpr uint32_t WIN32_ERROR_INVALID_HANDLE = 6;
constexpr uint32_t WIN32_ERROR_WRITE_FAULT = 29;
constexpr uint32_t WIN32_ERROR_BAD_PATH = 161;

// ---- Switches for tests ----------------------------------------------------

// The named operation (its function name, e.g. "surf_lock",
// "keydev_acquire", "win32_write_file") fails with `code` `times` times,
// after `after` calls that succeed.
void win32_fail_call(const std::string& name, int32_t code, int times = 1, int after = 0);
// Every switched failure forgotten.
void win32_clear_failures();
// Used by the operations: true (and the code) when this call is to fail.
bool win32_call_fails(const char* name, int32_t& code);

// The user switches to another application (false) or back (true): the
// program's window loses or regains the foreground, the application gets
// its activation message, exclusive display surfaces are lost and
// foreground keyboard devices lose their acquisition.
void win32_set_focus(bool focused);
bool win32_has_focus();

// Called at every step of a wait for messages (null: none), so that a
// test can act while the program sleeps.
void win32_on_idle(std::function<void()> hook);

// Scan-code bytes (set 1, extended keys after 0xE0) typed now.
void win32_feed_scancodes(std::span<const uint8_t> bytes);
