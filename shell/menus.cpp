#include "shell/menus.h"

#include <cstdio>

#include "shell/level.h"

menu_screen_hooks menu_screens;

const menu_table* pause_menu_table(int)
{
    return nullptr;
}

int menu_open(const menu_table* menu, spare_page background, float scale, float text_threshold,
              int esc_allowed)
{
    if (menu_screens.menu_open)
        return menu_screens.menu_open(menu, background, scale, text_threshold, esc_allowed);
    // Waiting for the menus: Esc during play leaves the level.
    std::printf("menu_open: no menus yet, leaving the level\n");
    leave_level_request = 1;
    return -1;
}

void game_over_screen()
{
    if (menu_screens.game_over_screen)
        menu_screens.game_over_screen();
}

void title_screen(const char* name, int loading)
{
    if (menu_screens.title_screen)
        menu_screens.title_screen(name, loading);
}
