// The player shell that runs between levels when the game has more than
// one world. With one world it goes straight to that world.
//
// The shell's screens come with their own work: until then, in shell
// mode, the shell logs that it is missing and starts the first world.
// Tests replace it through player_shell.
#pragma once

struct start_record;

// The world played had been chosen below the furthest world reached.
extern int shell_replay_flag;

// Fills rec with the world to play (show_player_menu: open the player
// menu first).
void shell_run(start_record* rec, int show_player_menu);

struct player_shell_hooks {
    void (*shell_run)(start_record* rec, int show_player_menu);
};
extern player_shell_hooks player_shell;
