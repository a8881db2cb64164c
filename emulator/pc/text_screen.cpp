// The PC's 80x25 text screen as the emulator writes it: teletype output
// at the BIOS cursor, and the console's lines, which go to standard
// output too (headless, that is where they are read).
#include <cstdio>
#include <cstring>

#include "emulator/pc/pc_side.h"
#include "platform/pc/dpmi.h"

namespace emu {

namespace {

constexpr uint32_t TEXT_SCREEN = 0xB8000;
constexpr uint32_t BIOS_CURSOR = 0x450;  // column, row of page 0
constexpr int COLUMNS = 80, ROWS = 25;
constexpr uint8_t TEXT_ATTRIBUTE = 0x07;

}  // namespace

void text_screen_write(const char* text)
{
    uint8_t* cells = pc_linear_ptr(TEXT_SCREEN, COLUMNS * ROWS * 2);
    uint8_t* cursor = pc_linear_ptr(BIOS_CURSOR, 2);
    if (!cells || !cursor)
        return;
    int column = cursor[0] < COLUMNS ? cursor[0] : 0;
    int row = cursor[1] < ROWS ? cursor[1] : 0;
    for (; *text; ++text) {
        const char c = *text;
        if (c == '\n') {
            column = 0, ++row;
        } else if (c == '\r') {
            column = 0;
        } else if (c == '\b') {
            if (column > 0)
                --column;
        } else {
            cells[(row * COLUMNS + column) * 2] = uint8_t(c);
            cells[(row * COLUMNS + column) * 2 + 1] = TEXT_ATTRIBUTE;
            if (++column == COLUMNS)
                column = 0, ++row;
        }
        if (row == ROWS) {
            std::memmove(cells, cells + COLUMNS * 2, size_t(COLUMNS * (ROWS - 1) * 2));
            for (int x = 0; x < COLUMNS; ++x) {
                cells[((ROWS - 1) * COLUMNS + x) * 2] = ' ';
                cells[((ROWS - 1) * COLUMNS + x) * 2 + 1] = TEXT_ATTRIBUTE;
            }
            row = ROWS - 1;
        }
    }
    cursor[0] = uint8_t(column);
    cursor[1] = uint8_t(row);
}

void console_write(const char* text)
{
    text_screen_write(text);
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace emu
