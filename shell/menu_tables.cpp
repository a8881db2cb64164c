// The game's fixed menus in the four languages: pause, game over, main,
// controls and options.
#include <initializer_list>

#include "shell/config.h"
#include "shell/menus.h"
#include "shell/player_shell.h"

namespace {

// One row of the tables below. Rows without a value to edit leave out the last field, which then
// is null.
struct line {
    int kind;
    const char* label;
    menu_handler handler;
    int* number = nullptr;
};

// Appends the rows in order, so a row's place in the list becomes its line number in menu_run. It
// counts up from the count a new menu_block starts with, and the list has to fit the item array.
menu_block block(std::initializer_list<line> lines)
{
    menu_block b;
    for (const line& l : lines) {
        menu_item& item = b.item[b.count++];
        item.kind = l.kind;
        item.label = l.label;
        item.handler = l.handler;
        item.number = l.number;
    }
    return b;
}

// The line number doubles as the action number: draw_item and bind_awaited_key use it as the index
// into key_bindings. The 14 binding lines must therefore come first and in the order of the
// actions, with the restore line after them.
menu_block controls_block(const char* const labels[15])
{
    menu_block b;
    for (int i = 0; i < 14; ++i)
        b.item[i] = {MENU_KEY_BINDING, labels[i], menu_bind_key};
    b.item[14] = {MENU_ACTION, labels[14], menu_restore_keys};
    b.count = 15;
    return b;
}

}  // namespace

// Returns the block inside the table, not a copy, so the same table and language give the same
// address. menu_run relies on this to recognise the game over menu.
menu_block* menu_block_of(menu_table& table, int language)
{
    if (language < 0 || language >= MENU_LANGUAGES)
        language = 0;
    return &table.language[language];
}

// The handler's result decides what a line does to the menu: menu_close returns 1 and ends it,
// options and controls return 0 and come back to it, and restart and quit end it when their
// question is answered with yes.
menu_table& pause_menu_table()
{
    static menu_table t = {{
        block({{0, "RESUME GAME", menu_close},
               {0, "OPTIONS", menu_options},
               {0, "CONTROLS", menu_controls},
               {0, "RESTART", menu_restart},
               {0, "QUIT", menu_quit}}),
        block({{0, "FORTSETZEN", menu_close},
               {0, "OPTIONEN", menu_options},
               {0, "STEUERUNG", menu_controls},
               {0, "STARTEN", menu_restart},
               {0, "BEENDEN", menu_quit}}),
        block({{0, "RESUME EL GAME", menu_close},
               {0, "EL OPTIONS", menu_options},
               {0, "EL CONTROLS", menu_controls},
               {0, "EL RESTART GAME", menu_restart},
               {0, "QUIT", menu_quit}}),
        block({{0, "RESUME LE GAME", menu_close},
               {0, "LE OPTIONS", menu_options},
               {0, "LE CONTROLS", menu_controls},
               {0, "RESTART LE GAME", menu_restart},
               {0, "QUIT", menu_quit}}),
    }};
    return t;
}

// The table is static because menu_run compares its menu's address with this table's block to
// switch Esc off.
menu_table& game_over_menu_table()
{
    // Both remaining languages get their own copy of this block in the table.
    static const menu_block others = block({{0, "RESTART GAME", menu_restart},
                                            {0, "OPTIONS", menu_options},
                                            {0, "CONTROLS", menu_controls},
                                            {0, "QUIT", menu_quit}});
    static menu_table t = {{
        block({{0, "RESTART", menu_restart},
               {0, "OPTIONS", menu_options},
               {0, "CONTROLS", menu_controls},
               {0, "QUIT", menu_quit}}),
        block({{0, "STARTEN", menu_restart},
               {0, "OPTIONEN", menu_options},
               {0, "STEUERUNG", menu_controls},
               {0, "BEENDEN", menu_quit}}),
        others,
        others,
    }};
    return t;
}

menu_table& main_menu_table()
{
    static const menu_block english = block({{0, "START GAME", shell_start_game},
                                             {0, "PLAYER MENU", shell_player_menu},
                                             {0, "OPTIONS", menu_options},
                                             {0, "CONTROLS", menu_controls},
                                             {0, "START DEMO", shell_start_demo},
                                             {0, "CREDITS", shell_credits},
                                             {0, "QUIT", menu_close}});
    static menu_table t = {{
        english,
        block({{0, "SPIEL STARTEN", shell_start_game},
               {0, "AUSWAHLMEN]", shell_player_menu},
               {0, "OPTIONEN", menu_options},
               {0, "STEUERUNG", menu_controls},
               {0, "DEMO STARTEN", shell_start_demo},
               {0, "CREDITS", shell_credits},
               {0, "BEENDEN", menu_close}}),
        english,
        english,
    }};
    return t;
}

menu_table& controls_menu_table()
{
    // The labels follow the order of the actions in key_bindings; moving one would put it beside
    // another action's key.
    static const char* const english[15] = {
        "ENLARGE VIEW",  "SHRINK VIEW", "ROTATE LEFT", "ROTATE RIGHT", "MOVE FORWARD",
        "MOVE BACKWARD", "JUMP/SWIM",   "SLIDE LEFT",  "SLIDE RIGHT",  "LOOK UP",
        "LOOK DOWN",     "LOCK VIEW",   "PUNCH",       "KICK",         "RESTORE DEFAULTS"};
    static const char* const german[15] = {
        "BILD GR\\SSER", "BILD KLEINER",   "LINKS DREHEN",
        "RECHTS DREHEN", "VORW[RTS",       "R]CKW[RTS",
        "SPRINGEN",      "SEITLICH LINKS", "SEITLICH RECHTS",
        "HOCH SCHAUEN",  "RUNTER SCHAUEN", "SICHT FEST",
        "BOXEN",         "TRETEN",         "STANDARDWERTE WIEDERHERSTELLEN"};
    static menu_table t = {
        {controls_block(english), controls_block(german), controls_block(english), controls_block(english)}};
    return t;
}

// The lines hold pointers into game_config, so the menu changes the settings directly and Esc does
// not undo them. The last line raises the leave request through menu_back; menu_options clears it
// again, so from there the line just returns to the calling menu.
menu_table& options_menu_table()
{
    int* sound = &game_config.sound_volume;
    int* music = &game_config.music_volume;
    int* movies = &game_config.movies_on;
    static const menu_block english = block({{5, "SOUND VOLUME", menu_close, sound},
                                             {5, "MUSIC VOLUME", menu_close, music},
                                             {6, "VIDEOS", menu_close, movies},
                                             {0, "BACK TO MAIN MENU", menu_back}});
    static menu_table t = {{
        english,
        block({{5, "SOUND", menu_close, sound},
               {5, "MUSIK", menu_close, music},
               {6, "VIDEOS", menu_close, movies},
               {0, "ZUM HAUPTMEN]", menu_back}}),
        english,
        english,
    }};
    return t;
}
