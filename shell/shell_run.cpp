/*
 * Stops the sounds, then has rec filled by the installed player_shell hook, or with world 0 when
 * shell mode is off or no hook is set.
 */
#include "shell/shell_run.h"

#include <cstdio>

#include "shell/audio.h"
#include "shell/startup.h"
#include "shell/text.h"
#include "shell/world_list.h"

int shell_replay_flag = 0;
player_shell_hooks player_shell;

void shell_run(start_record* rec, int show_player_menu)
{
    text_set_large_threshold(0);
    sounds_stop_all();
    sounds_blocked = 0;
    if (!shell_mode || !player_shell.shell_run) {
        if (shell_mode)
            std::printf("shell_run: no player shell yet, starting the first world\n");
        world_start_record(rec, 0);
    } else {
        player_shell.shell_run(rec, show_player_menu);
    }
    text_set_large_threshold(1.0f);
}
