// Error reports of the platform layers. The place names the reporting
// operation ("UpdateKeyboard", "RecordInit", ...).
#pragma once

#include "platform/common/platform_ops.h"

constexpr int ERROR_REPORT_SIZE = 1024;
