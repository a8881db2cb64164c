// vurda: the DOS game over the PC model, in a window or headless. It
// starts in the directory that holds its data (vurda.cfg, main.wpr, the
// world list and the worlds' archives).
#include "graphics/video/vidsys.h"
#include "platform/common/game_links.h"
#include "platform/dos/entry.h"
#include "platform/pc/machine.h"
#include "shell/startup.h"
#include "shell/state_machine.h"

int main(int argc, char** argv)
{
    platform_game = {vurda_init, vurda_deinit, game_state_step, game_state_shell, vidsys_lock_page,
                     vidsys_unlock_page};
    int status = dos_main(argc, argv);
    // A screenshot that could not be written fails the run.
    if (!pc_machine_shutdown() && status == 0)
        status = 1;
    return status;
}
