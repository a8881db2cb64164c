// The fake platform has no host to tell that a menu is shown.
#include "platform/common/platform_ops.h"

void platform_menu_shown() {}
