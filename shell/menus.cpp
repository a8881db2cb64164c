// The menu loop (menu_run) that draws the items and reads the keys, the
// handlers of the menu lines, and the GAME OVER and title screens.
#include "shell/menus.h"

#include <cmath>
#include <cstdio>

#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "core/memory.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/platform_ops.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "shell/config.h"
#include "shell/hud.h"
#include "shell/audio.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "shell/text.h"
#include "world/level_state.h"

// Shared by nested menus. menu_run puts back only the background of the outer menu, so whoever
// opens a menu from a handler must expect the selection to change.
menu_state_record menu_state;
menu_sound_hooks menu_sounds;
menu_watch_hooks menu_watch;

namespace {

// An installed hook takes the place of the normal sound call; the two do not both play.
void play(int index)
{
    if (menu_sounds.sound_play)
        menu_sounds.sound_play(index);
    else
        sound_play(index);
}

}  // namespace

// The result can index the language tables without a further check, since a number outside their
// range becomes 0.
int menu_language()
{
    return platform_common.game_language >= 0 && platform_common.game_language < MENU_LANGUAGES
               ? platform_common.game_language
               : 0;
}

// Only language 1 gets the German text; the others share the English one.
const char* menu_text(const char* english, const char* german)
{
    return menu_language() == 1 ? german : english;
}

const char* question_yes_no()
{
    static const char* const yes_no[MENU_LANGUAGES] = {"YES/NO", "JA/NEIN", "SI/NO", "OUI/NO"};
    return yes_no[menu_language()];
}

void menu_play_cursor() { play(audio_manager_get().menu_cursor_sound); }

void menu_play_buzz() { play(audio_manager_get().menu_buzz_sound); }

namespace {

// Seconds waited after each drawn pass. A playback also adds it to the menu's clock, so its 100th
// pass is at about t = 1.
constexpr float MENU_PASS_WAIT = 0.01f;
// The wait while the menu's clock has not moved yet.
constexpr float MENU_START_WAIT = 0.001f;

void draw_icon(const char* name, float x, float y, float scale)
{
    draw_scaled_bitmap(hud_art(name), nullptr, static_cast<int>(x), static_cast<int>(y), scale, 1, 1.0f, 0, 0,
                       1);
}

// Waits for a key and binds it to the selected action; a key bound to any
// action buzzes instead.
void bind_awaited_key(int action)
{
    // At most one key is handled per call, the one with the lowest code. Esc is left out because
    // menu_run uses it to end the waiting. Binding a key does not end it, so another key can be
    // tried at once.
    for (int code = 0; code < KEY_CODES; ++code) {
        if (code == KEY_ESC || code == 170 || !KeyWasHit(code, 0))
            continue;
        bool taken = false;
        // The selected action's own key counts as taken too, so pressing it again buzzes and
        // leaves the binding alone.
        for (int k : platform_common.key_bindings)
            taken |= k == code;
        if (taken) {
            menu_play_buzz();
        } else {
            platform_common.key_bindings[action] = code;
        }
        return;
    }
}

// Draws line i of the menu. s swings between -1 and 1 and makes the selected line pulse: at scale
// 1 its text size goes from 1.9 to 2.1, while the others stay at 2.
void draw_item(menu_block* menu, int i, float scale, float y_offset, float s, bool selected)
{
    const float w = static_cast<float>(vidman_screen_width());
    const float h = static_cast<float>(vidman_screen_height());
    // Lines are 0.1 * scale of the screen height apart, and the start moves up by half of that per
    // line to keep the list centred. Four lines at scale 1 run from 0.32 to 0.62 of the height;
    // the 15 control lines at scale 0.5 run from 0.145 to 0.845.
    const float y = h * (0.52f - menu->count * 0.05f * scale + y_offset + i * 0.1f * scale);
    const int iy = static_cast<int>(y);
    menu_item& item = menu->item[i];
    const float pulse = selected ? 2 * scale + 0.1f * scale * s : 2 * scale;
    char line[64];
    switch (item.kind) {
    case MENU_ACTION:
    case MENU_ACTION_HELP:
        text_draw_centered(nullptr, static_cast<int>(0.5f * w), iy, item.label, pulse);
        if (selected && item.kind == MENU_ACTION_HELP) {
            if (item.text1)
                text_draw(nullptr, static_cast<int>(MENU_HELP_X * w), static_cast<int>(0.76f * h), item.text1,
                          2 * scale);
            if (item.text2)
                text_draw(nullptr, static_cast<int>(MENU_HELP_X * w), static_cast<int>(0.80f * h), item.text2,
                          2 * scale);
        }
        break;
    case MENU_WORLD:
    case MENU_WORLD_DONE:
        text_draw(nullptr, static_cast<int>(0.25f * w), iy, item.label, 2 * scale);
        if (selected) {
            draw_icon("hat", 0.15f * w, y - 0.0025f * h, scale * (1 + 0.1f * s));
            if (item.text1)
                text_draw(nullptr, static_cast<int>(MENU_HELP_X * w), static_cast<int>(0.76f * h), item.text1,
                          2 * scale);
            if (item.text2)
                text_draw(nullptr, static_cast<int>(MENU_HELP_X * w), static_cast<int>(0.80f * h), item.text2,
                          2 * scale);
        }
        if (item.kind == MENU_WORLD_DONE)
            draw_icon("check", 0.7f * w, y - 0.0125f * h, 0.5f * scale + 0.1f * scale * s);
        break;
    case MENU_KEY_BINDING: {
        const int code = i < KEY_ACTIONS ? platform_common.key_bindings[i] : 0;
        // The widths are also limits: 14 characters of label, 3 of separator and 8 of key name
        // make 25, well within the buffer. A longer label is cut, so "SEITLICH RECHTS" loses its
        // last letter. The "=" marks the line that waits for a key.
        std::snprintf(line, sizeof line,
                      selected && menu_state.key_binding_wait ? "%14.14s = %-8.8s" : "%14.14s : %-8.8s",
                      item.label, key_name(menu_language(), code));
        text_draw_centered(nullptr, static_cast<int>(0.5f * w), iy, line, pulse);
        break;
    }
    case MENU_SLIDER: {
        text_draw(nullptr, static_cast<int>(0.05f * w), iy, item.label,
                  selected ? 1.5f * scale : 1.25f * scale);
        draw_icon("healthfr", 0.55f * w, y + 0.01f * h, 0.8f);
        const bitmap* hat = hud_art("hat");
        // Without the hat's picture the width stays 0, and the marker's position no longer depends
        // on the value.
        int hat_width = 0;
        if (hat)
            bitmap_scaled_size(hat->width, hat->height, &hat_width, nullptr, scale, 1);
        const int value = item.number ? *item.number : 0;
        // Each step moves the hat by 0.3 of its scaled width: at 40 pixels, value 5 puts it 60
        // pixels right of the start.
        draw_icon("hat", 0.55f * w + value * 0.3f * hat_width, y, selected ? scale + 0.1f * s : scale);
        break;
    }
    case MENU_SWITCH: {
        text_draw(nullptr, static_cast<int>(0.05f * w), iy, item.label,
                  selected ? 1.5f * scale : 1.2f * scale);
        const bool on = item.number && *item.number;
        const char* text = menu_language() == 1 ? (on ? "AN" : "AUS") : (on ? "ON" : "OFF");
        if (selected)
            text_draw_centered(nullptr, static_cast<int>(0.5f * w), iy, text, 1.5f * scale + 0.1f * s);
        else
            text_draw(nullptr, static_cast<int>(0.5f * w), iy, text, 1.2f * scale);
        break;
    }
    default: break;
    }
}

// Keys of the selected slider or switch.
void adjust_item(menu_item& item)
{
    if (!item.number)
        return;
    int& value = *item.number;
    if (item.kind == MENU_SLIDER) {
        // Applied on each pass while a slider is selected, before the keys are read. A new sound
        // volume therefore takes effect on the following pass. The music volume is applied when
        // menu_options regains control.
        audio_set_sound_volume(game_config.sound_volume);
        if (KeyWasHit(KEY_LEFT, 0) && value > 0) {
            --value;
            menu_play_cursor();
        }
        if (KeyWasHit(KEY_RIGHT, 0) && value < MENU_SLIDER_MAX) {
            ++value;
            menu_play_cursor();
        }
    } else if (item.kind == MENU_SWITCH) {
        if (KeyWasHit(KEY_LEFT, 0) || KeyWasHit(KEY_RIGHT, 0) || KeyWasHit(KEY_SPACE, 0) ||
            KeyWasHit(KEY_ENTER, 0)) {
            // The value must be 0 or 1 for this to toggle it.
            value = 1 - value;
            menu_play_cursor();
        }
    }
}

}  // namespace

// Called when a menu is ready for keys. The count lets menu_run notice that its callback has shown
// something of its own in between.
void menu_tell_shown()
{
    ++menu_state.shown_count;
    // A playback's menus take their keys from the recording: the user's
    // first chance to answer one (and a key script's wait for a menu)
    // comes after it.
    if (platform_common.record_mode != RECORD_PLAYBACK)
        platform_menu_shown();
}

// Returns the number of the line whose handler closed the menu, -1 after Esc or for an empty menu,
// or the callback's nonzero result. Each pass draws first, then reads the keyboard and handles the
// keys, then presents the page, so a moved selection shows one pass later. Handlers may call it
// again for a nested menu.
int menu_run(menu_block* menu, spare_page background, const char* title, const char* footer,
             menu_callback callback, float scale, float text_threshold, float y_offset, int esc_allowed)
{
    // These two belong to the caller, possibly an outer menu, and have to be put back on every way
    // out of the function.
    const float saved_threshold = text_large_threshold();
    const spare_page outer_background = menu_state.menu_background;
    menu_state.menu_background = background;
    menu_state.key_binding_wait = 0;
    // The game over menu cannot be left with Esc, whatever the caller passed. It is recognised by
    // its address, not by its contents.
    if (menu == menu_block_of(game_over_menu_table(), menu_language()))
        esc_allowed = 0;
    timer_stamp clock{};
    // This reading is dropped; it only starts the clock, so that t counts from the opening of the
    // menu.
    timer_elapsed(&clock);
    float t = 0;
    KeyboardClearHits();
    int result = 0;
    int pass = 0;
    bool done = false;
    // The menu is shown ready for keys: first, and again after a line's
    // handler that kept it open (the host's key script may wait for it).
    bool tell_shown = true;
    while (!done) {
        // A playback draws the same passes on every machine: its menus'
        // clock moves by one pass's wait per pass.
        t += platform_common.record_mode == RECORD_PLAYBACK ? MENU_PASS_WAIT : timer_elapsed(&clock);
        // Nothing is drawn until the clock has moved. A playback does not wait here, as its first
        // step already makes t positive.
        if (t <= 0) {
            timer_wait(MENU_START_WAIT);
            continue;
        }
        text_set_large_threshold(text_threshold);
        // The selection may come from a longer menu through menu_open_again. For an empty menu
        // this gives -1, so the count is tested before any item is used.
        if (menu_state.menu_selection > menu->count - 1)
            menu_state.menu_selection = menu->count - 1;
        if (menu->count <= 0) {
            result = -1;
            break;
        }
        // Esc leaves -1 behind; a menu opened again after it starts on its first line.
        if (menu_state.menu_selection < 0)
            menu_state.menu_selection = 0;
        if (background)
            vidman_copy_spare_to_target_page(background);
        else
            vidman_clear_screen(1, 0);
        const float w = static_cast<float>(vidman_screen_width());
        const float h = static_cast<float>(vidman_screen_height());
        if (title)
            text_draw_centered(nullptr, static_cast<int>(0.5f * w), static_cast<int>(0.08f * h), title,
                               2 * scale);
        const char* bottom = footer;
        if (menu_state.key_binding_wait)
            bottom = menu_text("HIT ANY KEY TO DEFINE, ESC WHEN DONE", "TASTE AUSW[HLEN, ESC : FERTIG");
        if (bottom)
            text_draw_centered(nullptr, static_cast<int>(0.5f * w), static_cast<int>(0.95f * h), bottom,
                               scale > 1.0f ? scale : 1.0f);
        const float s = std::sin(10 * t);
        menu_item& selected = menu->item[menu_state.menu_selection];
        // Done before the lines are drawn, so a new key name shows in the same pass. The hits are
        // those gathered before this pass's UpdateKeyboard.
        if (selected.kind == MENU_KEY_BINDING && menu_state.key_binding_wait)
            bind_awaited_key(menu_state.menu_selection);
        for (int i = 0; i < menu->count; ++i)
            draw_item(menu, i, scale, y_offset, s, i == menu_state.menu_selection);

        UpdateKeyboard();
        if (callback) {
            const unsigned shown_before = menu_state.shown_count;
            // A nonzero result leaves at once, without presenting this pass or running the steps
            // after the loop. The caller's settings are therefore restored here as well.
            if (const int r = callback(0)) {
                text_set_large_threshold(saved_threshold);
                menu_state.menu_background = outer_background;
                return r;
            }
            // A prompt or a question the callback showed over the menu
            // has gone: the menu is ready for keys again.
            if (menu_state.shown_count != shown_before)
                tell_shown = true;
        }
        // The keys of a selected slider or switch are read before the
        // menu's own: Space and Enter toggle a switch.
        if (selected.kind == MENU_SLIDER || selected.kind == MENU_SWITCH)
            adjust_item(selected);
        // While a key is awaited, only Esc has its menu meaning. The arrows, Space and Enter move
        // or choose nothing, so they can be bound like other keys.
        if (menu_state.key_binding_wait) {
            if (KeyWasHit(KEY_ESC, 0))
                menu_state.key_binding_wait = 0;
        } else {
            if (esc_allowed && KeyWasHit(KEY_ESC, 0)) {
                menu_state.menu_selection = -1;
                result = -1;
                done = true;
            } else if (KeyWasHit(KEY_SPACE, 0) || KeyWasHit(KEY_ENTER, 0)) {
                menu_play_cursor();
                // The key that chose the line must be forgotten before the handler runs, or the
                // same press could answer its question or be bound as the awaited key.
                KeyboardClearHits();
                // A handler may open another menu, which sets the shared selection to its own
                // lines. The local copy brings the user back to the chosen line and serves as the
                // result.
                const int line = menu_state.menu_selection;
                // A line without a handler counts as one that keeps the menu open.
                const int r = selected.handler ? selected.handler(&selected) : 0;
                menu_state.menu_selection = line;
                if (r) {
                    result = line;
                    done = true;
                } else {
                    // The time spent in the handler is dropped and the pulse starts afresh, rather
                    // than jumping ahead by the length of a nested menu.
                    t = 0;
                    timer_elapsed(&clock);
                    tell_shown = true;
                }
            }
            // Up from the first line goes to the last, and Down from the last to the first. With a
            // single line the selection stays at 0 but the cursor sound still plays.
            if (!done && KeyWasHit(KEY_UP, 0)) {
                menu_state.menu_selection =
                    menu_state.menu_selection == 0 ? menu->count - 1 : menu_state.menu_selection - 1;
                menu_play_cursor();
            }
            if (!done && KeyWasHit(KEY_DOWN, 0)) {
                menu_state.menu_selection =
                    menu_state.menu_selection >= menu->count - 1 ? 0 : menu_state.menu_selection + 1;
                menu_play_cursor();
            }
        }
        // The closing pass is presented too, since done is tested only at the top of the loop.
        vidsys_present(PRESENT_WHOLE_SCREEN);
        if (menu_watch.shown)
            menu_watch.shown(menu, pass);
        // Told after presenting, so the menu is on the screen by the time anyone reacts to it.
        if (tell_shown && !done) {
            tell_shown = false;
            menu_tell_shown();
        }
        ++pass;
        // As the question box does: a pass at most every 10 ms, so that a
        // menu does not keep the processor busy.
        timer_wait(MENU_PASS_WAIT);
    }
    vidsys_invalidate();
    wait_for_key(2);
    text_set_large_threshold(saved_threshold);
    menu_state.menu_background = outer_background;
    return result;
}

// Starts on the first line, whatever was selected before.
int menu_open(menu_block* menu, spare_page background, const char* title, const char* footer,
              menu_callback callback, float scale, float text_threshold, float y_offset, int esc_allowed)
{
    menu_state.menu_selection = 0;
    return menu_run(menu, background, title, footer, callback, scale, text_threshold, y_offset, esc_allowed);
}

// Keeps the current selection, which menu_run brings into the range of this menu.
int menu_open_again(menu_block* menu, spare_page background, const char* title, const char* footer,
                    menu_callback callback, float scale, float text_threshold, float y_offset,
                    int esc_allowed)
{
    return menu_run(menu, background, title, footer, callback, scale, text_threshold, y_offset, esc_allowed);
}

int menu_close(menu_item*) { return 1; }

// Closes the menu and asks to leave the level. When the options menu was opened by menu_options,
// that request is withdrawn afterwards.
int menu_back(menu_item*)
{
    level_state.leave_level_request = 1;
    return 1;
}

int menu_quit(menu_item*)
{
    // The question is drawn over the background of the menu now running. Only the answer 1 counts
    // as yes; any other returns 0 and the menu stays open.
    const int yes = question_ask(menu_text("QUIT", "BEENDEN"), menu_state.menu_background, 0.4f) == 1;
    if (yes)
        level_state.leave_level_request = 1;
    return yes;
}

int menu_restart(menu_item*)
{
    if (question_ask(menu_text("RESTART", "STARTEN"), menu_state.menu_background, 0.4f) != 1)
        return 0;
    // An older request to leave is dropped first, so that it does not carry over into the
    // restarted level.
    level_state.leave_level_request = 0;
    game_state_reload();
    return 1;
}

int menu_options(menu_item*)
{
    vidman_clear_screen(1, 0);
    const int keep = menu_state.menu_selection;
    // Marks the settings as not yet written. menu_save_open_settings writes the configuration file
    // only while this is set.
    menu_state.options_open = 1;
    menu_open(menu_block_of(options_menu_table(), menu_language()), nullptr, menu_text("OPTIONS", "OPTIONEN"),
              nullptr, nullptr, 1.0f, 1.0f, 0.0f, 1);
    menu_state.menu_selection = keep;
    // The nested menu's last line raised this request merely to close that menu. Left set, it
    // would also ask to leave the level.
    level_state.leave_level_request = 0;
    audio_set_music_volume(game_config.music_volume);
    audio_set_sound_volume(game_config.sound_volume);
    menu_save_open_settings();
    return 0;
}

// Runs the key menu at half scale, which lets its 15 lines fit the screen. It returns 0, so the
// calling menu stays open, and it saves the bindings however the key menu was left.
int menu_controls(menu_item*)
{
    vidman_clear_screen(1, 0);
    const int keep = menu_state.menu_selection;
    menu_state.controls_open = 1;
    menu_open(menu_block_of(controls_menu_table(), menu_language()), nullptr,
              menu_text("CONTROLS", "STEUERUNG"),
              menu_text("ENTER TO REDEFINE KEY, ESC TO EXIT", "ENTER : TASTE [NDERN, ESC : ZUR]CK"), nullptr,
              0.5f, 0.0f, 0.0f, 1);
    menu_state.menu_selection = keep;
    menu_save_open_settings();
    level_state.leave_level_request = 0;
    return 0;
}

// Each flag is cleared before its file is written, so a second call writes nothing until the menu
// is opened again. The key bindings go to the player file, and only in shell mode.
void menu_save_open_settings()
{
    if (menu_state.options_open) {
        menu_state.options_open = 0;
        write_config_file();
    }
    if (menu_state.controls_open) {
        menu_state.controls_open = 0;
        if (startup_flags.shell_mode)
            player_file_save();
    }
}

// Chosen with Enter or Space, which menu_run does not read as a choice while a key is awaited; in
// practice this switches the waiting on and Esc ends it.
int menu_bind_key(menu_item*)
{
    menu_state.key_binding_wait = !menu_state.key_binding_wait;
    return 0;
}

int menu_restore_keys(menu_item*)
{
    // Replaces every action's key with the default of the current language. The menu stays open
    // and shows the new keys on its next pass.
    for (int i = 0; i < KEY_ACTIONS; ++i)
        platform_common.key_bindings[i] = default_key_bindings[menu_language()][i];
    return 0;
}

// Without a picture the view is cleared instead, so callers may pass the result of hud_art
// unchecked.
void view_area_fill(const bitmap* tile)
{
    if (!tile) {
        view_area_clear();
        return;
    }
    draw_tiled_bitmap(tile, nullptr, vidsys_get_view_x(), vidsys_get_view_y(), vidsys_get_view_width(),
                      vidsys_get_view_height(), 0, 0, 1, 1.0f, 1, 1.0f, 0, 0, 0);
}

void game_over_screen()
{
    KeyboardClearHits();
    view_area_fill(hud_art("check"));
    // The page is copied before the text is drawn, so the menu that follows has the tiles behind
    // it but not the words GAME OVER.
    spare_page saved = vidman_allocate_spare_page();
    vidman_copy_target_to_spare_page(saved);
    text_draw_centered(nullptr, vidman_screen_width() / 2, vidman_screen_height() / 2, "GAME OVER", 2.0f);
    vidsys_present(PRESENT_WHOLE_SCREEN);
    wait_for_key(75);
    menu_open(menu_block_of(game_over_menu_table(), menu_language()), saved, nullptr, nullptr, nullptr, 1.0f,
              1.0f, 0.0f, 0);
    // The running menu uses this page as its background, and its questions do too, so it can be
    // freed only once menu_open has returned.
    vidman_free_spare_page(saved);
}

void title_screen(int clear_vga, int draw_backdrop)
{
    // Clearing the VGA memory only matters to a DOS mode switch that shows
    // the old page for a moment; the pages are cleared by the mode set here.
    (void)clear_vga;
    const bool german = menu_language() == 1;
    const char* name = german ? "titleb1" : "titleb";
    uint8_t* palette = load_palette(name);
    // A nonzero result means the first title mode was not used. The second picture's palette then
    // starts the screen again, and name has to change with it so that the backdrop below matches.
    const int fell_back = vidsys_start_title_screen(palette);
    mem_free(palette);
    if (fell_back) {
        name = german ? "titles1" : "titles";
        palette = load_palette(name);
        vidsys_start_title_screen(palette);
        mem_free(palette);
    }
    // Without the backdrop the mode and the palette are still set, and the page is presented as it
    // is.
    if (draw_backdrop) {
        bitmap* picture = load_bitmap(name, 0, 0, 0, 0);
        // The mode set gave up any lock of the page.
        vidsys_lock_page();
        // The core reads the picture in the page's pixel size: it is drawn
        // only when it was stored in the mode's depth (as loaded just now).
        if (bitmap_drawable(picture)) {
            uint8_t* page = vidman_get_target_page();
            vidman_rect clip{};
            vidman_get_clip(&clip);
            draw_scaled_pixels(picture->pixels, picture->width, picture->height, 0, 0,
                               vidman_screen_width() - 1, vidman_screen_height() - 1, page,
                               vidman_bytes_per_line(), vidman_bytes_per_pixel(), clip.x0, clip.y0, clip.x1,
                               clip.y1, 1.0f, 0, 0, 0);
        }
        // The lock is released whether or not the picture could be drawn, and before the page is
        // presented.
        vidsys_unlock_page();
        free_bitmap(picture);
    }
    vidsys_present(PRESENT_WHOLE_SCREEN);
}
