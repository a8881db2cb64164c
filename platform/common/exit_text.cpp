#include "platform/common/exit_text.h"

#include <cstdio>

#include "core/resource.h"

namespace {

constexpr uint8_t SCRAMBLE_MASK = 0xA5;
constexpr uint8_t SCRAMBLE_INITIAL_KEY = 0x3C;
constexpr uint8_t SCRAMBLE_STEP = 0x17;

}  // namespace

void exit_text_descramble(uint8_t* bytes, size_t size)
{
    uint8_t key = SCRAMBLE_INITIAL_KEY;
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = uint8_t((bytes[i] ^ SCRAMBLE_MASK) + key);
        key = uint8_t(key + SCRAMBLE_STEP);
    }
}

void exit_text_scramble(uint8_t* bytes, size_t size)
{
    uint8_t key = SCRAMBLE_INITIAL_KEY;
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = uint8_t(uint8_t(bytes[i] - key) ^ SCRAMBLE_MASK);
        key = uint8_t(key + SCRAMBLE_STEP);
    }
}

size_t exit_text_read(uint8_t* buffer)
{
    std::FILE* file = file_open(EXIT_TEXT_FILE_NAME, "rb");
    if (!file)
        return 0;
    const size_t size = file_read(buffer, 1, EXIT_TEXT_SIZE, file);
    file_close(file);
    exit_text_descramble(buffer, size);
    return size;
}
