// The DOS program tells the PC's host when a menu waits for keys.
#include "host/host.h"
#include "platform/common/platform_ops.h"
#include "platform/common/recording.h"
#include "platform/pc/machine.h"

// A menu waits for the user: a playback asked for no longer runs on.
void platform_menu_shown()
{
    playback_note_menu_shown();
    pc_host().menu_shown();
}
