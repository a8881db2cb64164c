// The Windows program has no memory probe, keeps the page-flip setting
// for DirectDraw, and pauses before it gives the desktop back.
#include "platform/common/game_rules.h"

namespace {

constexpr float SHUTDOWN_PAUSE = 0.6f;

}  // namespace

game_platform_rules game_platform()
{
    return {.memory_probe = false, .page_flip_kept = true, .shutdown_pause = SHUTDOWN_PAUSE};
}
