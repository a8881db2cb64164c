// The game's hook record and the frame step through it: lock, step and
// unlock, each when installed.
#include "platform/common/game_links.h"

platform_game_hooks platform_game;

void platform_game_frame()
{
    if (platform_game.lock_page)
        platform_game.lock_page();
    if (platform_game.step)
        platform_game.step();
    if (platform_game.unlock_page)
        platform_game.unlock_page();
}
