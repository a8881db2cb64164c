// The fake platform has no host to tell that a level is shown.
#include "platform/common/platform_ops.h"

void platform_level_shown() {}
