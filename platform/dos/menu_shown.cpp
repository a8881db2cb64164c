// The DOS program tells the PC's host when a menu waits for keys.
#include "host/host.h"
#include "platform/common/platform_ops.h"
#include "platform/pc/machine.h"

void platform_menu_shown() { pc_host().menu_shown(); }
