// The Windows program tells the system's host when a menu waits for keys.
#include "host/host.h"
#include "platform/common/platform_ops.h"
#include "platform/win32/system.h"

void platform_menu_shown() { win32_host().menu_shown(); }
