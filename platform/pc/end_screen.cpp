// The end screen: a message on the PC's text screen through the video
// BIOS, and one key read from the BIOS keyboard, as a DOS program calls
// them through its extender.
#include "platform/pc/end_screen.h"

#include "base/wrapped_text.h"
#include "platform/pc/bios_calls.h"
#include "platform/pc/machine.h"

namespace {

// The message's rows leave the screen's last column free: a row that
// filled the screen's width would move the cursor on to the next row,
// and its line end would then leave an empty row.
constexpr std::size_t END_MESSAGE_WIDTH = 79;

// The message broken between words into rows of END_MESSAGE_WIDTH; a
// word longer than a row (a folder's path) is cut into rows of that
// width.
std::string end_message_rows(const std::string& message)
{
    const std::string lines = wrapped_text(message, END_MESSAGE_WIDTH);
    std::string rows;
    std::size_t column = 0;
    for (const char c : lines) {
        if (c == '\n') {
            column = 0;
        } else if (column == END_MESSAGE_WIDTH) {
            rows += '\n';
            column = 1;
        } else {
            ++column;
        }
        rows += c;
    }
    return rows;
}

}  // namespace

void pc_end_screen_show(const std::string& message, pc_end_screen_waiting waiting)
{
    if (message.empty())
        return;
    if (bios_video_mode() != BIOS_TEXT_MODE)
        bios_set_video_mode(BIOS_TEXT_MODE);
    bios_write_console((end_message_rows(message) + "\n").c_str());
    // Headless, the message is on standard error already and no one is
    // there to answer: the screen stays for VURDA_TEXT_SCREEN alone.
    if (pc_host().text_in_window())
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
