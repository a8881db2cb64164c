// A fatal end's message in the program's window: the PC's text screen
// shows it, as DOS left a program's last words there, until the user
// answers with a key or asks the program to end.
#include "emulator/pc/pc_side.h"
#include "host/host.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/machine.h"

namespace emu {

namespace {

constexpr uint32_t TEXT_MODE = 0x03;
constexpr uint8_t VIDEO_BIOS = 0x10, KEYBOARD_BIOS = 0x16;

bool key_waiting()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0100;
    return pc_dpmi_real_mode_interrupt(KEYBOARD_BIOS, regs) && !(regs.flags & PC_FLAG_ZERO);
}

void key_read()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0000;
    pc_dpmi_real_mode_interrupt(KEYBOARD_BIOS, regs);
}

}  // namespace

void end_message_show(const std::string& message)
{
    if (message.empty() || !pc_host().text_in_window())
        return;
    // On the text screen the message follows what is there (the start's
    // lines), as on DOS; a graphics mode gives way to a clear one.
    pc_real_mode_regs regs;
    regs.eax = 0x0F00;
    pc_dpmi_real_mode_interrupt(VIDEO_BIOS, regs);
    if ((regs.eax & 0xFF) != TEXT_MODE) {
        regs = {};
        regs.eax = TEXT_MODE;
        pc_dpmi_real_mode_interrupt(VIDEO_BIOS, regs);
    }
    text_screen_write(message.c_str());
    text_screen_write("\n");
    // Keys typed before the message showed do not answer it.
    while (key_waiting())
        key_read();
    if (!pc_host().quit_requested())
        key_read();
}

}  // namespace emu
