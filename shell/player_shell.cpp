// The player shell: backdrop, main menu, player menu, name entry and
// world select, run between levels when the game has more than one world.
#include "shell/player_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/resource.h"
#include "core/version.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/keyboard.h"
#include "platform/common/platform_ops.h"
#include "platform/common/timer.h"
#include "shell/audio.h"
#include "shell/hud.h"
#include "shell/level.h"
#include "shell/menus.h"
#include "shell/player_files.h"
#include "shell/shell_run.h"
#include "shell/startup.h"
#include "shell/text.h"
#include "shell/world_list.h"
#include "world/level_state.h"

shell_state shell;

namespace {

constexpr int PLAYER_MENU_LINES = 10;
constexpr int SHELL_END_WAIT_STEPS = 3;
constexpr const char* DEFAULT_PLAYER = "DRELIX";
// The growing window of the backdrop: a step at most every 10 ms.
constexpr float ANIMATION_STEP_WAIT = 0.01f;

// The shell's art beside the HUD's: the logo of the language.
bitmap* logo = nullptr;

// The player menu (up to ten names) and its texts.
menu_block player_menu;

float screen_width() { return float(vidman_screen_width()); }
float screen_height() { return float(vidman_screen_height()); }

void centred(const char* text, float x, float y, float scale)
{
    text_draw_centered(nullptr, int(x * screen_width()), int(y * screen_height()), text, scale);
}

void shell_art_load()
{
    if (!logo)
        logo = load_bitmap(menu_language() == 1 ? "tdecal1" : "tdecal0", 0, 1, 0, 0);
}

void shell_art_free()
{
    free_bitmap(logo);
    logo = nullptr;
}

void draw_logo()
{
    if (!logo)
        return;
    const float w = screen_width(), h = screen_height();
    if (vidman_screen_width() == 320) {
        draw_scaled_bitmap(logo, nullptr, int(0.44f * w), int(0.15f * h), 0.45f, 1, 1.0f, 0, 0, 1);
        return;
    }
    const float W = float(logo->width) * w / 320.0f, H = float(logo->height) * h / 200.0f;
    draw_scaled_bitmap(logo, nullptr, int(0.44f * w - 0.175f * W), int(0.15f * h - 0.14f * H), 1.0f, 0, 1.0f,
                       0, 0, 1);
}

void draw_panel()
{
    const float w = screen_width(), h = screen_height();
    const int x0 = int(0.23f * w), y0 = int(0.30f * h);
    const int x1 = int((0.23f + 0.55f) * w), y1 = int((0.30f + 0.45f) * h);
    vidsys_tile_rect(x0, y0, x1, y1);
    erase_rect(nullptr, x0 + int(0.01f * w), y0 + int(0.01f * h), x1 - int(0.01f * w), y1 - int(0.01f * h),
               0);
}

// The growing window, its square of side g at (c, c), in screen fractions.
void draw_window(float s)
{
    const float w = screen_width(), h = screen_height();
    const float g = 0.7f * s, c = (1 - g) * 0.5f;
    const int x0 = int(c * w), y0 = int(c * h), x1 = int((g + c) * w), y1 = int((g + c) * h);
    erase_rect(nullptr, x0, y0, x1, y1, 0);
    vidsys_draw_frame(x0, y0, x1, y1, x1 - x0 + 1, y1 - y0 + 1);
}

// The shell's art goes with the shell: a level loads the HUD's again in
// its own mode.
void free_shell()
{
    shell_art_free();
    hud_free();
    if (shell.screen) {
        vidman_free_spare_page(shell.screen);
        shell.screen = nullptr;
    }
    world_select_free();
}

[[noreturn]] void end_program()
{
    free_shell();
    vidsys_set_graphics(0, 0);
    vidsys_default_view();
    shutdown_exit("");
}

// ---- Player menu -------------------------------------------------------------

int players_total() { return int(profile.players.size()); }

int current_index()
{
    for (int i = 0; i < players_total(); ++i)
        if (player_names_match(profile.players[size_t(i)], profile.current))
            return i;
    return -1;
}

int visible_count() { return std::min(PLAYER_MENU_LINES, players_total() - shell.first_visible); }

void fill_player_menu()
{
    player_menu = menu_block{};
    const int n = std::max(visible_count(), 0);
    for (int i = 0; i < n; ++i) {
        menu_item& item = player_menu.item[i];
        item.kind = MENU_ACTION_HELP;
        item.label = profile.players[size_t(shell.first_visible + i)].c_str();
        item.handler = menu_close;
        item.text1 = menu_text("N: NEW PLAYER  DELETE: REMOVE", "N: NEUER SPIELER ENTF: LOESCHEN");
        item.text2 = players_total() > PLAYER_MENU_LINES
                         ? menu_text("USE ARROWS, PAGE UP/DOWN TO SELECT", "PFEIL- UND BILD-TASTEN: AUSWAHL")
                         : nullptr;
    }
    player_menu.count = n;
}

// The window on the current player, the current name selected.
void place_window()
{
    const int total = players_total();
    const int at = current_index();
    if (total <= PLAYER_MENU_LINES)
        shell.first_visible = 0;
    else
        shell.first_visible = std::clamp(at, 0, total - PLAYER_MENU_LINES);
    menu_state.menu_selection = at >= 0 ? at - shell.first_visible : 0;
    fill_player_menu();
}

void scroll_window(int by)
{
    const int last_first = std::max(players_total() - PLAYER_MENU_LINES, 0);
    const int first = std::clamp(shell.first_visible + by, 0, last_first);
    if (first == shell.first_visible)
        return;
    menu_play_cursor();
    shell.first_visible = first;
    fill_player_menu();
}

void ask_delete()
{
    const int line = menu_state.menu_selection;
    if (line < 0 || line >= player_menu.count)
        return;
    static const char* const words[GAME_LANGUAGES] = {"DELETE", "ENTFERNEN", "REMOVE", "REMOVE"};
    std::string name = profile.players[size_t(shell.first_visible + line)];
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // A dialog line holds 19 characters: the player's own 8 are asked about.
    char question[64];
    std::snprintf(question, sizeof question, "%s %.8s?", words[menu_language()], name.c_str());
    if (question_box(question, question_yes_no(), shell.screen, 0.4f, 0.49f) != 1)
        return;
    auto found = std::find(profile.players.begin(), profile.players.end(), name);
    if (found == profile.players.end()) {
        std::printf("DELETE PHANTOM:%s\n", escaped_text(name).c_str());
        return;
    }
    if (player_names_match(*found, profile.current))
        profile.current.clear();
    profile.players.erase(found);
    player_list_save();
}

int player_menu_keys(int)
{
    if (KeyWasHit(KEY_N, 0)) {
        menu_play_cursor();
        player_enter_name(0.75f, 0);
        UpdateKeyboard();
        KeyWasHit(KEY_ESC, 0);
        if (profile.current.empty())
            KeyWasHit(KEY_ENTER, 0);
        place_window();
        return 0;
    }
    const int n = player_menu.count;
    // The menu moves the selection by the Up or Down hit after this: the
    // selection is set one line beyond where it is to land.
    if (n > 1 && menu_state.menu_selection == 0 && KeyWasHit(KEY_UP, 1)) {
        if (shell.first_visible > 0) {
            --shell.first_visible;
            fill_player_menu();
        }
        menu_state.menu_selection = 1;
    } else if (n > 1 && menu_state.menu_selection == n - 1 && KeyWasHit(KEY_DOWN, 1)) {
        if (shell.first_visible + n < players_total()) {
            ++shell.first_visible;
            fill_player_menu();
        }
        menu_state.menu_selection = n - 2;
    }
    if (KeyWasHit(KEY_PAGE_UP, 0))
        scroll_window(-PLAYER_MENU_LINES);
    if (KeyWasHit(KEY_PAGE_DOWN, 0))
        scroll_window(PLAYER_MENU_LINES);
    if (KeyWasHit(KEY_DELETE, 0)) {
        ask_delete();
        place_window();
    }
    return 0;
}

// ---- Main menu ---------------------------------------------------------------

int draw_player_name(int)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s: %s", menu_text("PLAYER", "SPIELER"), profile.current.c_str());
    centred(text, 0.5f, 0.32f, 1.05f);
    return 0;
}

void world_select_screen()
{
    shell_backdrop(0, 1, 0, 1);
    char text[96];
    std::snprintf(text, sizeof text, "%s: %s", menu_text("PLAYER", "SPIELER"), profile.current.c_str());
    centred(text, 0.5f, 0.12f, 1.05f);
    centred(menu_text("GRAND TOTALS", "ENDERGEBNIS"), 0.5f, 0.2f, 0.8f);
    char format[96];
    std::snprintf(format, sizeof format, "SCORE: %%d  LEVEL: %%d  %s: %%d:%%2.2d:%%2.2d",
                  menu_text("TIME", "ZEIT"));
    const grand_totals& t = profile.totals;
    std::snprintf(text, sizeof text, format, t.points, t.levels, t.time / 3600, t.time / 60 % 60,
                  t.time % 60);
    centred(text, 0.5f, 0.24f, 0.8f);
    shell_save_screen();
}

}  // namespace

// ---- Backdrop ----------------------------------------------------------------

void shell_backdrop(int animate, int panel, int logo_wanted, int banner)
{
    vidsys_tile_rect(0, 0, vidman_screen_width() - 1, vidman_screen_height() - 1);
    if (animate) {
        timer_stamp clock{};
        timer_elapsed(&clock);
        for (float s = 0.001f; s <= 1.25f; s += 2.0f * timer_elapsed(&clock)) {
            draw_window(s);
            vidsys_present(PRESENT_WHOLE_SCREEN);
            timer_wait(ANIMATION_STEP_WAIT);
        }
        draw_window(1.25f);
    }
    if (logo_wanted)
        draw_logo();
    if (panel)
        draw_panel();
    if (banner)
        centred(vurda_banner, 0.5f, 0.9f, 0.8f);
}

void shell_save_screen()
{
    if (!shell.screen)
        shell.screen = vidman_allocate_spare_page();
    vidman_copy_target_to_spare_page(shell.screen);
}

void shell_main_menu_backdrop()
{
    shell_backdrop(0, 1, 1, 1);
    shell_save_screen();
}

// ---- Name entry --------------------------------------------------------------

namespace {

// The character a key types at the name prompt, by scan code: A..Z, the
// blank and the digits; 0 for any other key.
char typed_character(int key)
{
    static const int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    static const int digits[10] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 26; ++i)
        if (key == letters[i])
            return char('A' + i);
    if (key == KEY_SPACE)
        return ' ';
    for (int i = 0; i < 10; ++i)
        if (key == digits[i])
            return char('0' + i);
    return 0;
}

}  // namespace

std::string text_input(float x, float y, const char* prompt, int max_length)
{
    const float w = screen_width(), h = screen_height();
    const float scale = w / 640.0f;
    const float saved_threshold = text_large_threshold();
    text_set_large_threshold(0);
    const int prompt_length = int(std::string(prompt).size());
    const int text_x = int((x + 0.025f * float(prompt_length)) * w);
    const int top = int(y * h);
    const int bottom = top + text_cell_width(scale) * 2;
    // The area takes in the help lines a menu shows there (the player
    // menu's, under the new-player prompt): none is left half covered.
    const int left = int(std::min(x, MENU_HELP_X) * w);
    const int right =
        std::max(text_x + (max_length + 1) * text_cell_width(scale), int((1 - MENU_HELP_X) * w));
    erase_rect(nullptr, left, top, right, bottom, 0);
    text_draw(nullptr, int(x * w), top, prompt, scale);
    vidsys_present(PRESENT_WHOLE_SCREEN);
    KeyboardClearHits();
    // The prompt waits for keys as a menu does.
    menu_tell_shown();
    std::string typed;
    // Each change is logged and shown before the next key is taken: the
    // log holds every step of the name however fast it was typed.
    auto show = [&] {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%-8.8s", typed.c_str());
        std::printf("%s\n", shown);
        erase_rect(nullptr, text_x, top, text_x + (max_length + 1) * text_cell_width(scale), bottom, 0);
        text_draw(nullptr, text_x, top, shown, scale);
        vidsys_present(PRESENT_WHOLE_SCREEN);
    };
    for (;;) {
        UpdateKeyboard();
        // The keys in the order they were pressed: those a fast typist
        // presses between two passes keep their order (and a key pressed
        // twice counts twice).
        while (const int key = KeyNextPressed()) {
            const char c = typed_character(key);
            const bool taken = c || key == KEY_BACKSPACE || key == KEY_ESC || key == KEY_ENTER;
            if (!taken)
                continue;
            KeyWasHit(key, 0);
            menu_play_cursor();
            if (key == KEY_ESC || key == KEY_ENTER) {
                text_set_large_threshold(saved_threshold);
                return key == KEY_ENTER ? typed : "";
            }
            if (key == KEY_BACKSPACE) {
                if (typed.empty())
                    continue;
                typed.pop_back();
            } else {
                if (int(typed.size()) >= max_length)
                    continue;
                typed += c;
            }
            show();
        }
        timer_wait(0.01f);
    }
}

void player_enter_name(float y, int name_required)
{
    std::string name = player_name_trimmed(
        text_input(0.2f, y, menu_text("ENTER YOUR NAME:", "IHR NAME:"), PLAYER_NAME_LENGTH));
    if (name.empty()) {
        if (!name_required)
            return;
        name = DEFAULT_PLAYER;
    }
    for (const std::string& listed : profile.players)
        if (player_names_match(listed, name)) {
            menu_play_buzz();
            profile.current = listed.substr(0, PLAYER_NAME_LENGTH);
            return;
        }
    // A full list takes no more players: the current one stays.
    if (players_total() >= MAX_PLAYERS) {
        menu_play_buzz();
        return;
    }
    profile.current = name;
    profile.players.push_back(name);
    player_list_save();
    player_record_fresh();
    player_file_save();
}

namespace {

// A shell without players asks for one in the black window that grows
// over the backdrop; a name left empty is the default player.
void first_player_prompt()
{
    shell_backdrop(1, 0, 1, 1);
    player_enter_name(0.5f, 1);
}

}  // namespace

void player_list_open()
{
    if (FILE* f = dos_fopen(PLAYER_LIST_NAME, "rb")) {
        std::fclose(f);
        shell_backdrop(1, 1, 1, 1);
        player_list_load();
    } else {
        first_player_prompt();
    }
}

int shell_player_menu(menu_item*)
{
    shell_backdrop(0, 1, 1, 1);
    text_set_large_threshold(1.0f);
    centred(menu_text("ENTER TO START, ESC TO EXIT", "RETURN: START, ESC: ABBRUCH"), 0.5f, 0.845f, 0.82f);
    text_set_large_threshold(0);
    vidsys_present(PRESENT_WHOLE_SCREEN);
    shell_save_screen();
    for (;;) {
        place_window();
        const int chosen = menu_open_again(&player_menu, shell.screen, nullptr, nullptr, player_menu_keys,
                                           0.41f, 0, 0.01f, 1);
        if (chosen < 0 || chosen >= player_menu.count) {
            if (players_total() > 0) {
                const spare_page outer = menu_state.menu_background;
                menu_state.menu_background = shell.screen;
                const int quit = menu_quit(nullptr);
                menu_state.menu_background = outer;
                if (quit)
                    end_program();
            } else {
                // The last player deleted: the prompt as a first start
                // shows it.
                first_player_prompt();
                player_list_load();
            }
            continue;
        }
        shell_backdrop(0, 1, 1, 1);
        profile.current = profile.players[size_t(shell.first_visible + chosen)].substr(0, PLAYER_NAME_LENGTH);
        player_list_save();
        player_file_load(shell.start);
        return 1;
    }
}

// ---- World select and main menu ----------------------------------------------

int shell_world_select()
{
    for (;;) {
        world_select_screen();
        menu_block& menu = profile.world_select;
        const int chosen = menu_open(&menu, shell.screen, nullptr, nullptr, nullptr, 0.4f, 0, 0, 1);
        if (chosen < 0 || chosen >= menu.count - 1) {
            std::printf("SHELL RESTORE SCREEN\n");
            // The main menu, still open, draws over the saved screen,
            // which holds the world select's page now.
            shell_main_menu_backdrop();
            return 0;
        }
        const world_entry* e = world_at(chosen);
        if (!profile.record.world[size_t(chosen)].completion || !e || !e->bonus[0]) {
            world_start_record(shell.start, chosen);
            return 1;
        }
        shell_backdrop(0, 0, 1, 1);
        shell_save_screen();
        // A dialog line holds 19 characters.
        char choices[64];
        std::snprintf(choices, sizeof choices, "%.19s/%s", e->title, menu_text("BONUS ROUND", "BONUSRUNDE"));
        const int answer = question_box(menu_text("SELECT", "W[HLEN SIE"), choices, shell.screen, 0.4f, 0.8f);
        if (answer == 1) {
            world_start_record(shell.start, chosen);
            return 1;
        }
        if (answer == 0) {
            world_bonus_start_record(shell.start, chosen);
            return 1;
        }
    }
}

int shell_start_game(menu_item*)
{
    player_file_load(shell.start);
    if (profile.world_select.count > 0 && !shell_world_select())
        return 0;
    shell.start_flag = 1;
    return -1;
}

int shell_main_menu()
{
    menu_block* menu = menu_block_of(main_menu_table(), menu_language());
    for (;;) {
        shell_main_menu_backdrop();
        const int chosen =
            menu_open(menu, shell.screen, nullptr, nullptr, draw_player_name, 0.51f, 0, 0.05f, 1);
        if (chosen != -1 && chosen != menu->count - 1)
            return 1;
        const spare_page outer = menu_state.menu_background;
        menu_state.menu_background = shell.screen;
        const int quit = menu_quit(nullptr);
        menu_state.menu_background = outer;
        if (quit)
            return 0;
    }
}

// ---- The shell ---------------------------------------------------------------

void shell_run(start_record* rec, int show_player_menu)
{
    shell.start = rec;
    text_set_large_threshold(0);
    sounds_stop_all();
    audio_manager_get().sounds_blocked = 0;
    if (!startup_flags.shell_mode) {
        world_start_record(rec, 0);
        text_set_large_threshold(1.0f);
        return;
    }
    title_screen(0, 0);
    // The title mode's page, locked for the shell's drawing.
    vidsys_lock_page();
    hud_free();
    hud_load(HUD_FOR_SHELL);
    shell_art_load();
    player_list_open();
    if (profile.current.empty() || show_player_menu)
        shell_player_menu(nullptr);
    do {
        shell.start_flag = 0;
        if (!shell_main_menu())
            end_program();
    } while (!shell.start_flag);
    free_shell();
    vidsys_unlock_page();
    profile.players.clear();
    level_state.leave_level_request = 0;
    wait_for_key(SHELL_END_WAIT_STEPS);
    shell.shell_replay_flag = world_current() < profile.record.worlds_reached;
    text_set_large_threshold(1.0f);
}
