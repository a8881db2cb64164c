// The DOS program tells the PC's host when a level is on the screen.
#include "host/host.h"
#include "platform/common/platform_ops.h"
#include "platform/pc/machine.h"

void platform_level_shown() { pc_host().level_shown(); }
