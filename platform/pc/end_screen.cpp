// The end screen: a message on the PC's text screen through the video
// BIOS, and one key read from the BIOS keyboard, as a DOS program calls
// them through its extender.
#include "platform/pc/end_screen.h"

#include "base/wrapped_text.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/machine.h"

namespace {

constexpr int END_VIDEO_BIOS = 0x10, END_KEYBOARD_BIOS = 0x16;
constexpr std::uint32_t END_TEXT_MODE = 0x03;

// The message's lines leave the screen's last column free: a line that
// filled the row would move the cursor on, and its line end would then
// leave an empty row.
constexpr std::size_t END_MESSAGE_WIDTH = 79;

std::uint32_t video_bios(std::uint32_t eax)
{
    pc_real_mode_regs regs;
    regs.eax = eax;
    pc_dpmi_real_mode_interrupt(END_VIDEO_BIOS, regs);
    return regs.eax;
}

// Text as DOS writes its console: through the teletype (int 10h 0Eh), a
// carriage return before each line feed.
void console_write(const std::string& text)
{
    for (const char c : text) {
        if (c == '\n')
            video_bios(0x0E00u | '\r');
        video_bios(0x0E00u | std::uint8_t(c));
    }
}

bool key_waiting()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0100;
    return pc_dpmi_real_mode_interrupt(END_KEYBOARD_BIOS, regs) && !(regs.flags & PC_FLAG_ZERO);
}

void key_read()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0000;
    pc_dpmi_real_mode_interrupt(END_KEYBOARD_BIOS, regs);
}

}  // namespace

void pc_end_screen_show(const std::string& message, pc_end_screen_waiting waiting)
{
    if (message.empty() || !pc_host().text_in_window())
        return;
    if ((video_bios(0x0F00) & 0xFF) != END_TEXT_MODE)
        video_bios(END_TEXT_MODE);
    console_write(wrapped_text(message, END_MESSAGE_WIDTH) + "\n");
    pc_end_screen_key_wait(waiting);
}

void pc_end_screen_key_wait(pc_end_screen_waiting waiting)
{
    // Keys typed before the screen showed do not answer it.
    while (key_waiting())
        key_read();
    if (waiting)
        waiting();
    if (!pc_host().quit_requested())
        key_read();
}
