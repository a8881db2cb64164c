// The Windows program tells the system's host when a menu waits for keys.
#include "host/host.h"
#include "platform/common/platform_ops.h"
#include "platform/win/win_platform.h"
#include "platform/win32/system.h"

// A menu waits for the user: a playback asked for no longer runs on.
void platform_menu_shown()
{
    platform_win.menu_since_playback = true;
    win32_host().menu_shown();
}
