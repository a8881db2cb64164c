// The player shell's screens: the backdrop every screen starts from, the
// main menu, the player menu and name entry, the world select. shell_run
// (shell/shell_run.h) runs them between levels.
#pragma once

#include <string>

#include "platform/common/vidman.h"

struct menu_item;
struct start_record;

// What the shell keeps while it runs.
struct shell_state {
    start_record* start = nullptr;  // the record shell_run fills
    int start_flag = 0;             // a handler asks the shell to start play
    int first_visible = 0;          // first name of the player menu's window
    spare_page screen = nullptr;    // the saved screen the menus draw over
    // The world played had been chosen below the furthest world reached.
    int shell_replay_flag = 0;
};
extern shell_state shell;

// The backdrop: the border tile over the whole screen; with animate a
// black framed window grows from the centre; the logo, the panel and the
// program's banner line.
void shell_backdrop(int animate, int panel, int logo, int banner);
// Copies the draw page into the shell's saved screen.
void shell_save_screen();
// The main menu's backdrop (panel, logo, banner), drawn and saved as the
// screen the main menu draws over: a screen that saved a page of its own
// while the main menu stays open (the world select, the demo's question)
// puts it back so when it hands the screen back.
void shell_main_menu_backdrop();

// The main menu; 0 when QUIT was confirmed.
int shell_main_menu();
// Main-menu handlers.
int shell_start_game(menu_item* item);
int shell_player_menu(menu_item* item);
// 1 when a world (or its bonus round) was chosen, 0 after Esc or BACK.
int shell_world_select();

// The player list, or name entry when there is none yet.
void player_list_open();
// Asks for a name (name_required: "DRELIX" when left empty) and makes it
// the current player, creating it unless it is listed.
void player_enter_name(float y, int name_required);
// Reads a line of at most max_length letters, digits and blanks after the
// prompt at (x, y) (fractions of the screen); "" after Esc.
std::string text_input(float x, float y, const char* prompt, int max_length);

// The main menu's CREDITS and START DEMO.
int shell_credits(menu_item* item);
int shell_start_demo(menu_item* item);
// One centred line of the credits at y (fraction of the screen height).
void credits_line(const char* text, float y, float scale);
