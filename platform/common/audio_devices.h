// How the program's platform opens the sound kit's drivers. The DOS
// program installs them from the settings files (DIG.INI, MDI.INI) of its
// driver folder; the Windows program opens the system's devices and then
// takes the foreground back, which opening them may have cost it.
#pragma once

#include "platform/common/platform_ops.h"

enum class audio_driver_source {
    settings_files,
    windows_devices,
};

