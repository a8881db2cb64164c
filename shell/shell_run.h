// The player shell that runs between levels when the game has more than
// one world (shell/player_shell.h has its screens). With one world it goes
// straight to that world.
#pragma once

struct start_record;

// Fills rec with the world to play (show_player_menu: open the player
// menu first). QUIT in its menus ends the program.
void shell_run(start_record* rec, int show_player_menu);
