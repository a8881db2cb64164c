// The game's menus are data: a table of items per language, drawn and
// run by menu_run. Beside the menus: the yes/no question box, the GAME
// OVER screen and the title backdrop.
#pragma once

#include "platform/common/vidman.h"

constexpr int MENU_LANGUAGES = 4;
// Lines of a menu block: 20, and one more for a world select that lists
// twenty worlds and its BACK line.
constexpr int MAX_MENU_ITEMS = 21;
// A line of a dialog text (splitlines) with its terminator, and lines
// per text.
constexpr int DIALOG_LINE_SIZE = 20;
constexpr int MAX_DIALOG_LINES = 8;
// The highest step of a volume slider: the settings file's volumes are
// held to 0..MENU_SLIDER_MAX as the slider holds them.
constexpr int MENU_SLIDER_MAX = 10;
// Left edge of the help lines under a menu (fractions of the screen).
constexpr float MENU_HELP_X = 0.16f;

enum menu_item_kind : int {
    MENU_ACTION = 0,
    MENU_ACTION_HELP = 1,  // two help lines while selected
    MENU_WORLD = 2,        // two text lines while selected
    MENU_WORLD_DONE = 3,   // as MENU_WORLD with a check mark
    MENU_KEY_BINDING = 4,  // key action i (its line)
    MENU_SLIDER = 5,       // volume 0..MENU_SLIDER_MAX over *number
    MENU_SWITCH = 6,       // on/off over *number
};

struct menu_item;
// Returns 0 to keep the menu open, non-zero to close it.
using menu_handler = int (*)(menu_item* item);

struct menu_item {
    int kind = MENU_ACTION;
    const char* label = "";
    menu_handler handler = nullptr;
    int* number = nullptr;        // kinds 5 and 6
    const char* text1 = nullptr;  // kinds 1 to 3: first help/text line
    const char* text2 = nullptr;  // kinds 1 to 3: second line
};

struct menu_block {
    int count = 0;
    menu_item item[MAX_MENU_ITEMS];
};

struct menu_table {
    menu_block language[MENU_LANGUAGES];
};

// Called every pass with 0; a non-zero result ends the menu with it.
using menu_callback = int (*)(int);

struct menu_state_record {
    int menu_selection = 0;    // kept between calls; -1 after Esc
    int key_binding_wait = 0;  // the selected CONTROLS line waits for a key
    // The background page of the menu running (null: none); the questions
    // of its handlers are asked over it.
    spare_page menu_background = nullptr;
    // OPTIONS or CONTROLS is open: what it writes when left is not yet written.
    int options_open = 0;
    int controls_open = 0;
    // Menus, questions and prompts shown ready for keys so far (menu_tell_shown).
    unsigned shown_count = 0;
};
extern menu_state_record menu_state;

// A menu, a question or a prompt is shown ready for keys: tells the
// platform (platform_menu_shown; not while a playback gives the keys) and
// counts it, so that a menu whose callback showed another one over it
// tells again when it shows again.
void menu_tell_shown();

// Writes what an open OPTIONS or CONTROLS menu writes when it is left (the
// configuration, the player file), so that a quit inside the menu keeps
// the player's changes; the two menus call it when left, the game's
// shut-down when a quit comes inside one.
void menu_save_open_settings();

// Plays the audio manager's menu_cursor_sound or menu_buzz_sound. Tests
// listen through menu_sounds.
void menu_play_cursor();
void menu_play_buzz();
struct menu_sound_hooks {
    void (*sound_play)(int index);
};
extern menu_sound_hooks menu_sounds;
// Tests see each pass of a menu once its picture is shown (pass 0 first).
struct menu_watch_hooks {
    void (*shown)(const menu_block* menu, int pass);
};
extern menu_watch_hooks menu_watch;

// The language of the texts (game_language, 0 when out of range), the
// English or German text by it (languages 2 and 3 show the English), and
// the language's "YES/NO" choices of a question.
int menu_language();
const char* menu_text(const char* english, const char* german);
const char* question_yes_no();

// The fixed tables.
menu_table& pause_menu_table();
menu_table& game_over_menu_table();
menu_table& main_menu_table();
menu_table& controls_menu_table();
menu_table& options_menu_table();
// Language 0..3, clamped.
menu_block* menu_block_of(menu_table& table, int language);

// Name of a scan code in a language's key-name table.
const char* key_name(int language, int code);

int menu_run(menu_block* menu, spare_page background, const char* title, const char* footer,
             menu_callback callback, float scale, float text_threshold, float y_offset, int esc_allowed);
// menu_run from the first line.
int menu_open(menu_block* menu, spare_page background, const char* title, const char* footer,
              menu_callback callback, float scale, float text_threshold, float y_offset, int esc_allowed);
// menu_run keeping the selection.
int menu_open_again(menu_block* menu, spare_page background, const char* title, const char* footer,
                    menu_callback callback, float scale, float text_threshold, float y_offset,
                    int esc_allowed);

int menu_close(menu_item* item);
int menu_back(menu_item* item);
int menu_quit(menu_item* item);
int menu_restart(menu_item* item);
int menu_options(menu_item* item);
int menu_controls(menu_item* item);
int menu_bind_key(menu_item* item);
int menu_restore_keys(menu_item* item);

// Cuts text at every lower-case 'x' into lines of at most 19 characters
// (fatal "splitlines" for a longer one, or for more lines than fit).
void splitlines(char* text, char lines[][DIALOG_LINE_SIZE], int* count);

// 1 first choice, 0 second, -1 Esc. Choices are "first/second". A
// playback's question takes its keys from the recording, as a menu does.
int question_box(const char* question, const char* choices, spare_page background, float y, float scale);
// "text?" with the language's yes/no choices.
int question_ask(const char* text, spare_page background, float y);

// GAME OVER over the view filled with the check pattern, then the
// game-over menu (whose handlers may change the state machine's state).
void game_over_screen();
// The title mode (640 x 480, else 320 x 200) with the title palette of
// the language ("titleb"/"titleb1", "titles"/"titles1" after the fall
// back); with draw_backdrop the picture of that name over the whole
// screen. clear_vga is the DOS build's clearing of the VGA memory first.
void title_screen(int clear_vga, int draw_backdrop);
// Fills the 3D view with the bitmap tiled, or clears it without one.
struct bitmap;
void view_area_fill(const bitmap* tile);
