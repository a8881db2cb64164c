#include "shell/zz_pending.h"
#include "shell/shell_hooks.h"

void shell_hooks_install() {}
