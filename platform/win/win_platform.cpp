// The Windows layer's record and its reset, which first shuts down the
// video manager, the keyboard and the debug channel.
#include "platform/win/win_platform.h"

#include "platform/common/common_state.h"
#include "platform/win/debug_channel.h"
#include "platform/win/win_keyboard.h"

platform_win_record platform_win;

void platform_win_reset()
{
    vidman_shutdown();
    win_keyboard_reset();
    comm_reset();
    platform_win = platform_win_record{};
    platform_common.vidman_mode_info = vidman_mode_record{};
}
