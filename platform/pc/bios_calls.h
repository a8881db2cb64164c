// The BIOS services a DOS program calls through the extender: those the
// DOS layer and the end screen use.
#pragma once

#include <cstdint>

// The BIOS video modes set by number.
constexpr int BIOS_TEXT_MODE = 3;
constexpr int BIOS_MODE_13H = 0x13;

// int 10h function 00h: sets a video mode (3 text, 13h VGA 320x200).
void bios_set_video_mode(int mode);
// int 10h function 0Fh: the video mode in force.
int bios_video_mode();
// int 10h function 02h: moves the cursor of page 0.
void bios_set_cursor(int row, int column);
// int 10h function 0Eh: writes a character at the cursor of page 0 and
// moves the cursor on (carriage return and line feed as controls).
void bios_teletype(uint8_t character);
// Text as DOS writes its console: through the teletype, a carriage
// return before each line feed.
void bios_write_console(const char* text);
// int 16h function 01h: whether a key waits in the BIOS keyboard buffer.
bool bios_key_waiting();
// int 16h function 00h: takes the next key (waits for one).
uint16_t bios_read_key();
