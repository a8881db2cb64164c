// What the text screen shows after the game's end besides the exit text:
// a fatal end's message in a window, and the key both wait for.
#include <string>

#include "base/wrapped_text.h"
#include "platform/common/platform_ops.h"
#include "platform/dos/bios.h"
#include "platform/dos/entry.h"
#include "platform/pc/machine.h"

namespace {

std::string end_message;

// The message's lines leave the screen's last column free: a line that
// filled the row would move the cursor on, and its line end would then
// leave an empty row.
constexpr std::size_t END_MESSAGE_WIDTH = 79;

}  // namespace

void end_message_note(const char* message) { end_message = message ? message : ""; }

void show_end_message()
{
    if (end_message.empty() || !pc_host().text_in_window())
        return;
    // Where DOS would have left it: on the text screen, as the error
    // stream wrote it, the prompt's line after it; broken between words.
    bios_set_video_mode(BIOS_TEXT_MODE);
    bios_write_console(wrapped_text(end_message, END_MESSAGE_WIDTH).c_str());
    bios_write_console("\n");
    end_screen_key_wait();
}

void end_screen_key_wait()
{
    // The BIOS keyboard again: drop what waits, then wait for one key.
    DeinitKeyboard();
    while (bios_key_waiting())
        bios_read_key();
    // The text waits for its key as a menu does (a key script's "wait menu").
    platform_menu_shown();
    if (!pc_host().quit_requested())
        bios_read_key();
}
