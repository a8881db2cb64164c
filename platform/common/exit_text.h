// The exit text "exitmsg.bin" that both game programs show after a quit
// with an empty message: stored scrambled with a running key; the
// content builder scrambles, the programs descramble.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* EXIT_TEXT_FILE_NAME = "exitmsg.bin";
constexpr size_t EXIT_TEXT_SIZE = 8192;

// The running key: each byte is masked, then the key is added; the key
// grows by the step after every byte. The shipped file is made with these
// values, so they are part of its format rather than a setting.
constexpr uint8_t EXIT_TEXT_MASK = 0xA5;
constexpr uint8_t EXIT_TEXT_INITIAL_KEY = 0x3C;
constexpr uint8_t EXIT_TEXT_STEP = 0x17;

inline void exit_text_descramble(uint8_t* bytes, size_t size)
{
    uint8_t key = EXIT_TEXT_INITIAL_KEY;
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = uint8_t((bytes[i] ^ EXIT_TEXT_MASK) + key);
        key = uint8_t(key + EXIT_TEXT_STEP);
    }
}

inline void exit_text_scramble(uint8_t* bytes, size_t size)
{
    uint8_t key = EXIT_TEXT_INITIAL_KEY;
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = uint8_t(uint8_t(bytes[i] - key) ^ EXIT_TEXT_MASK);
        key = uint8_t(key + EXIT_TEXT_STEP);
    }
}

// Reads up to EXIT_TEXT_SIZE bytes of the exit text into buffer and
// descrambles them; the count read, 0 when the file is missing or empty.
size_t exit_text_read(uint8_t* buffer);
