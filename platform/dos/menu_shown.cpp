// The DOS program tells the PC's host when a menu waits for keys.
#include "host/host.h"
#include "platform/common/platform_ops.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"

// A menu waits for the user: a playback asked for no longer runs on.
void platform_menu_shown()
{
    platform_dos.keyboard.menu_since_playback = true;
    pc_host().menu_shown();
}
