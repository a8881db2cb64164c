// The video BIOS, int 10h: modes 03h and 13h, the cursor, the teletype
// output, the DAC functions, the display combination, and the VESA
// functions (AH = 4Fh).
#include <algorithm>
#include <cstring>

#include "platform/pc/machine_state.h"

namespace {

std::uint8_t high(std::uint32_t r) { return static_cast<std::uint8_t>(r >> 8); }
std::uint8_t low(std::uint32_t r) { return static_cast<std::uint8_t>(r); }
void set_low(std::uint32_t& r, std::uint8_t v) { r = (r & 0xFFFFFF00u) | v; }
void set_high(std::uint32_t& r, std::uint8_t v)
{
    r = (r & 0xFFFF00FFu) | (static_cast<std::uint32_t>(v) << 8);
}

std::uint8_t dac_value(const pc_vga& vga, std::uint8_t v)
{
    return vga.dac_bits == 8 ? v : static_cast<std::uint8_t>(v & 0x3F);
}

// Function 0Eh on the text screen, page 0: the character goes under the
// cursor (its attribute stays) and the cursor moves on, to the next row
// after the last column; carriage return, line feed and backspace move
// the cursor, the bell sounds nothing. Past the last row the screen
// scrolls up a row, the new one blank in the attribute under the cursor.
// (The programs write no teletype text in graphics modes.)
void teletype(pc_machine& m, std::uint8_t c)
{
    if (m.vga.graphics)
        return;
    constexpr int COLUMNS = HOST_TEXT_COLUMNS, ROWS = HOST_TEXT_ROWS, ROW_BYTES = COLUMNS * 2;
    int column = std::min<int>(m.low[0x450], COLUMNS - 1);
    int row = std::min<int>(m.low[0x451], ROWS - 1);
    std::uint8_t* text = m.low.data() + PC_TEXT_BASE;
    switch (c) {
    case 0x07: break;
    case 0x08: column = std::max(column - 1, 0); break;
    case 0x0A: ++row; break;
    case 0x0D: column = 0; break;
    default:
        text[row * ROW_BYTES + column * 2] = c;
        if (++column == COLUMNS)
            column = 0, ++row;
        break;
    }
    if (row == ROWS) {
        row = ROWS - 1;
        const std::uint8_t attribute = text[row * ROW_BYTES + column * 2 + 1];
        std::memmove(text, text + ROW_BYTES, (ROWS - 1) * ROW_BYTES);
        for (int cell = 0; cell < COLUMNS; ++cell)
            text[row * ROW_BYTES + cell * 2] = ' ', text[row * ROW_BYTES + cell * 2 + 1] = attribute;
    }
    m.low[0x450] = static_cast<std::uint8_t>(column);
    m.low[0x451] = static_cast<std::uint8_t>(row);
}

}  // namespace

void pc_bios_video(pc_machine& m, pc_real_mode_regs& regs)
{
    pc_vga& vga = m.vga;
    switch (high(regs.eax)) {
    case 0x00: {
        std::uint8_t mode = low(regs.eax) & 0x7F;
        bool clear = (low(regs.eax) & 0x80) == 0;
        if (mode == 0x13)
            pc_vga_set_mode(m, 0x13, false, clear);
        else if (mode <= 3 || mode == 7)
            pc_vga_set_mode(m, 3, false, clear);
        break;
    }
    case 0x01:  // cursor shape: CH start line (bit 5 hides), CL end line
        m.low[0x461] = high(regs.ecx);
        m.low[0x460] = low(regs.ecx);
        break;
    case 0x02:  // cursor position of page BH: DH row, DL column
        if (high(regs.ebx) < 8)
            pc_poke16(m, 0x450 + high(regs.ebx) * 2u, static_cast<std::uint16_t>(regs.edx));
        break;
    case 0x03:
        regs.edx = (regs.edx & 0xFFFF0000u) | pc_peek16(m, 0x450 + (high(regs.ebx) & 7) * 2u);
        regs.ecx = (regs.ecx & 0xFFFF0000u) | pc_peek16(m, 0x460);
        break;
    case 0x0E: teletype(m, low(regs.eax)); break;
    case 0x0F:
        set_low(regs.eax, m.low[0x449]);
        set_high(regs.eax, static_cast<std::uint8_t>(pc_peek16(m, 0x44A)));
        set_high(regs.ebx, 0);
        break;
    case 0x10: {  // DAC registers
        std::uint32_t first = regs.ebx & 0xFFFF, count = regs.ecx & 0xFFFF;
        std::uint32_t table = regs.es * 16u + (regs.edx & 0xFFFF);
        switch (low(regs.eax)) {
        case 0x10:
            if (first < 256) {
                vga.dac[first][0] = dac_value(vga, high(regs.edx));
                vga.dac[first][1] = dac_value(vga, high(regs.ecx));
                vga.dac[first][2] = dac_value(vga, low(regs.ecx));
            }
            break;
        case 0x12:
            if (first + count <= 256 && table + count * 3 <= PC_LOW_MEMORY_BYTES)
                for (std::uint32_t i = 0; i < count; ++i)
                    for (int c = 0; c < 3; ++c)
                        vga.dac[first + i][c] = dac_value(vga, m.low[table + i * 3 + c]);
            break;
        case 0x15:
            if (first < 256) {
                set_high(regs.edx, vga.dac[first][0]);
                set_high(regs.ecx, vga.dac[first][1]);
                set_low(regs.ecx, vga.dac[first][2]);
            }
            break;
        case 0x17:
            if (first + count <= 256 && table + count * 3 <= PC_LOW_MEMORY_BYTES)
                for (std::uint32_t i = 0; i < count; ++i)
                    for (int c = 0; c < 3; ++c)
                        m.low[table + i * 3 + c] = vga.dac[first + i][c];
            break;
        default: break;
        }
        break;
    }
    case 0x1A:  // display combination: a colour VGA
        if (low(regs.eax) == 0x00) {
            set_low(regs.eax, 0x1A);
            regs.ebx = (regs.ebx & 0xFFFF0000u) | 0x0008;
        }
        break;
    case 0x4F: pc_bios_vesa(m, regs); break;
    default: break;
    }
}
