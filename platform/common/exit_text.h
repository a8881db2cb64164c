// The exit text "exitmsg.bin" that both game programs show after a quit
// with an empty message: stored scrambled with a running key; the
// content builder scrambles, the programs descramble.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* EXIT_TEXT_FILE_NAME = "exitmsg.bin";
constexpr size_t EXIT_TEXT_SIZE = 8192;

void exit_text_scramble(uint8_t* bytes, size_t size);
void exit_text_descramble(uint8_t* bytes, size_t size);

// Reads up to EXIT_TEXT_SIZE bytes of the exit text into buffer and
// descrambles them; the count read, 0 when the file is missing or empty.
size_t exit_text_read(uint8_t* buffer);
