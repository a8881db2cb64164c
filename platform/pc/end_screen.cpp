// The end screen: a message on the PC's text screen through the video
// BIOS, and one key read from the BIOS keyboard, as a DOS program calls
// them through its extender.
#include "platform/pc/end_screen.h"

#include "base/wrapped_text.h"
#include "platform/pc/bios_calls.h"
#include "platform/pc/machine.h"

namespace {

// The message's lines leave the screen's last column free: a line that
// filled the row would move the cursor on, and its line end would then
// leave an empty row.
constexpr std::size_t END_MESSAGE_WIDTH = 79;

}  // namespace

void pc_end_screen_show(const std::string& message, pc_end_screen_waiting waiting)
{
    if (message.empty() || !pc_host().text_in_window())
        return;
    if (bios_video_mode() != BIOS_TEXT_MODE)
        bios_set_video_mode(BIOS_TEXT_MODE);
    bios_write_console((wrapped_text(message, END_MESSAGE_WIDTH) + "\n").c_str());
    pc_end_screen_key_wait(waiting);
}

void pc_end_screen_key_wait(pc_end_screen_waiting waiting)
{
    // Keys typed before the screen showed do not answer it.
    while (bios_key_waiting())
        bios_read_key();
    if (waiting)
        waiting();
    if (!pc_host().quit_requested())
        bios_read_key();
}
