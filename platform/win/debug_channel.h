// The serial debug channel: trace lines copied to the serial port COM2
// for a second machine, on when the program starts with "-ds". Here the
// port writes to the file VURDA_SERIAL names.
#pragma once

// Turns the channel on (WinMain, on "-ds").
void comm_enable();
// Opens the port when the channel is on; every failure is fatal.
void comm_init();
// Closes the port when open (winvurda_deinit); a failed close is fatal
// "CloseHandle Failed (%X)" (place "comm_close").
void comm_close();
// Nothing unless the port is open. Each "\n" goes out as "\n\r".
void debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debug_string(const char* text);

// Closes the port and turns the channel off (platform_win_reset).
void comm_reset();

constexpr int DEBUG_LINE_SIZE = 256;
constexpr unsigned SERIAL_BAUD_RATE = 38400;
