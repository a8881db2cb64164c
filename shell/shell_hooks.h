// The shell's operations that lower layers call through their hook
// records, installed once at start-up.
#pragma once

void shell_hooks_install();
