// shell_reset: each of the shell's records set back, the HUD's art freed
// and the game's settings reset.
#include "shell/shell_reset.h"

#include "shell/audio_debug.h"
#include "shell/cheats.h"
#include "shell/config.h"
#include "shell/hud.h"
#include "shell/menus.h"
#include "shell/player_files.h"
#include "shell/player_shell.h"
#include "shell/startup.h"
#include "shell/state_machine.h"

void shell_reset()
{
    state_machine = {};
    startup_flags = {};
    shell_cheats = {};
    menu_state = {};
    shell = {};
    profile = {};
    debug_display = {};
    hud_free();
    hud_panels_reset();
    game_config_reset();
}
