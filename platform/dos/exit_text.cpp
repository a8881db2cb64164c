// The exit text: descrambled with a running key and written straight into
// text-mode screen memory.
#include <memory>

#include "platform/pc/bios_calls.h"
#include "platform/dos/entry.h"
#include "platform/pc/dpmi.h"

namespace {

constexpr uint32_t TEXT_MEMORY = 0xB8000;
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;

}  // namespace

void show_exit_message()
{
    auto buffer = std::make_unique<uint8_t[]>(EXIT_TEXT_SIZE);
    const size_t size = exit_text_read(buffer.get());
    if (size == 0)
        return;

    bios_set_video_mode(BIOS_TEXT_MODE);
    uint8_t* screen = pc_linear_ptr(TEXT_MEMORY, TEXT_COLUMNS * TEXT_ROWS * 2);
    int row = 0, column = 0, line_ends = 0;
    for (size_t i = 0; i < size && screen; ++i) {
        const uint8_t c = buffer[i];
        if (c == 0) {
            ++row;
            column = 0;
            ++line_ends;
            continue;
        }
        if (row >= TEXT_ROWS)
            break;
        if (column < TEXT_COLUMNS)
            screen[160 * row + 2 * column] = c;  // the attribute stays as the mode set left it
        ++column;
    }
    if (line_ends < 24)
        bios_set_cursor(line_ends, 0);
    end_screen_key_wait();
}
