// The DOS program tells the PC's host when a level is on the screen.
#include "platform/common/platform_ops.h"
#include "platform/pc/machine.h"
#include "host/host.h"

void platform_level_shown() { pc_host().level_shown(); }
