// What the text screen shows after the game's end besides the exit text:
// a fatal end's message in a window, and the key both wait for (the PC's
// end screen, platform/pc/end_screen.h).
#include <string>

#include "platform/common/platform_ops.h"
#include "platform/dos/entry.h"
#include "platform/pc/end_screen.h"

namespace {

std::string end_message;

}  // namespace

void end_message_note(const char* message) { end_message = message ? message : ""; }

// The BIOS keyboard again for the end screen's key, which it waits for as
// a menu does (a key script's "wait menu").
void show_end_message()
{
    DeinitKeyboard();
    pc_end_screen_show(end_message, platform_menu_shown);
}

void end_screen_key_wait()
{
    DeinitKeyboard();
    pc_end_screen_key_wait(platform_menu_shown);
}
