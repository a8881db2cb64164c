/*
 * Puts counting functions into the platform and exit hooks; init, deinit and step also run the
 * behaviour a test has set.
 */
#include "tests/support/stand_in/dos_deps/dos_deps.h"

#include <cstdint>

#include "core/exit.h"
#include "platform/common/game_links.h"

dos_game_stand_in dos_game;

namespace {

int init(int argc, char** argv)
{
    ++dos_game.init_calls;
    return dos_game.init ? dos_game.init(argc, argv) : 1;
}

void deinit()
{
    // Both platform_game.deinit and exit_game.shutdown lead here, so the count is the sum of the
    // two.
    ++dos_game.deinit_calls;
    if (dos_game.deinit)
        dos_game.deinit();
}

void step()
{
    ++dos_game.step_calls;
    if (dos_game.step)
        dos_game.step();
}

void back_to_shell() { ++dos_game.shell_calls; }

uint8_t* lock_page()
{
    ++dos_game.lock_calls;
    return nullptr;
}

void unlock_page() { ++dos_game.unlock_calls; }

}  // namespace

void dos_game_reset()
{
    // Behaviour is cleared too, so a test sets it after this call.
    dos_game = dos_game_stand_in{};
    platform_game = {.init = init,
                     .deinit = deinit,
                     .step = step,
                     .back_to_shell = back_to_shell,
                     .lock_page = lock_page,
                     .unlock_page = unlock_page};
    exit_game = {.shutdown = deinit};
}
