// The DOS program tells the PC's host when a menu waits for keys.
#include "platform/common/platform_ops.h"
#include "platform/pc/machine.h"
#include "host/host.h"

void platform_menu_shown() { pc_host().menu_shown(); }
