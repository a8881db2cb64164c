// The video BIOS (mode set, cursor, teletype output) and keyboard BIOS
// calls, each a real-mode interrupt through the extender.
#include "platform/pc/bios_calls.h"

#include "platform/pc/dpmi.h"

namespace {

// Each call fills a fresh register block with the function number in AH and its arguments, passes
// it to pc_dpmi_real_mode_interrupt, and takes any result from the same block afterwards. Nothing
// is kept here between calls.
constexpr int VIDEO_BIOS = 0x10;
constexpr int KEYBOARD_BIOS = 0x16;

}  // namespace

void bios_set_video_mode(int mode)
{
    pc_real_mode_regs regs;
    regs.eax = uint32_t(mode & 0xFF);
    pc_dpmi_real_mode_interrupt(VIDEO_BIOS, regs);
}

int bios_video_mode()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0F00;
    pc_dpmi_real_mode_interrupt(VIDEO_BIOS, regs);
    return int(regs.eax & 0xFF);
}

void bios_set_cursor(int row, int column)
{
    pc_real_mode_regs regs;
    regs.eax = 0x0200;
    regs.ebx = 0;  // page 0
    // DH takes the row and DL the column: row 2, column 5 gives 0205h.
    regs.edx = uint32_t(((row & 0xFF) << 8) | (column & 0xFF));
    pc_dpmi_real_mode_interrupt(VIDEO_BIOS, regs);
}

void bios_teletype(uint8_t character)
{
    pc_real_mode_regs regs;
    regs.eax = 0x0E00u | character;
    regs.ebx = 0;  // page 0
    pc_dpmi_real_mode_interrupt(VIDEO_BIOS, regs);
}

void bios_write_console(const char* text)
{
    for (const char* c = text; *c; ++c) {
        // A line feed alone moves straight down, so the next line would start in the column where
        // this one ended.
        if (*c == '\n')
            bios_teletype('\r');
        bios_teletype(uint8_t(*c));
    }
}

bool bios_key_waiting()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0100;
    // The block starts with its flags at 0, so an unanswered call would otherwise look like a
    // waiting key.
    if (!pc_dpmi_real_mode_interrupt(KEYBOARD_BIOS, regs))
        return false;
    return (regs.flags & PC_FLAG_ZERO) == 0;
}

uint16_t bios_read_key()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0000;
    pc_dpmi_real_mode_interrupt(KEYBOARD_BIOS, regs);
    return uint16_t(regs.eax);
}
