// The Windows program tells the system's host when a level is on the screen.
#include "host/host.h"
#include "platform/common/platform_ops.h"
#include "platform/win32/system.h"

void platform_level_shown() { win32_host().level_shown(); }
