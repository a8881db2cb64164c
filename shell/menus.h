// The menus the state machine and the level loader open: the pause menu,
// the game-over screen and the loading screen's title picture.
//
// The menus come with their own work. Until then: the pause menu leaves
// the level (as its QUIT item would), the game-over screen and the title
// picture show nothing. Tests watch them through menu_screens.
#pragma once

#include "platform/common/vidman.h"

struct menu_table;

// The pause menu of a language (null until the menus exist).
const menu_table* pause_menu_table(int language);
// Runs a menu over the background page; the result is the chosen line,
// or -1 after Esc.
int menu_open(const menu_table* menu, spare_page background, float scale, float text_threshold,
              int esc_allowed);
// The game-over screen (shell mode, no lives left); its menu may change
// the state machine's state.
void game_over_screen();
// A title picture; with loading set the loading screen of a level.
void title_screen(const char* name, int loading);

struct menu_screen_hooks {
    int (*menu_open)(const menu_table* menu, spare_page background, float scale,
                     float text_threshold, int esc_allowed);
    void (*game_over_screen)();
    void (*title_screen)(const char* name, int loading);
};
extern menu_screen_hooks menu_screens;
