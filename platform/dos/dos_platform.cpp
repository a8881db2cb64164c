// The DOS layer's record and its reset.
#include "platform/dos/dos_platform.h"

#include "platform/common/common_state.h"
#include "platform/dos/vesa.h"

platform_dos_record platform_dos;

void platform_dos_reset()
{
    platform_dos = platform_dos_record{};
    platform_common.vidman_mode_info = vidman_mode_record{};
    vesa_reset();
}
