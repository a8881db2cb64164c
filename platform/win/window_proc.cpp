// The program's window: its class, creation, the window procedure that
// pauses the game while another application has the focus, the pause of
// a screen that waits inside a game step, and the cursor and message
// helpers the error reports use.
#include <cstdio>

#include "core/exit.h"
#include "platform/common/audio_devices.h"
#include "platform/common/error_report.h"
#include "platform/common/game_links.h"
#include "platform/common/timer.h"
#include "platform/win/debug_channel.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_keyboard.h"
#include "platform/win/win_platform.h"
#include "platform/win/win_video.h"
#include "platform/win32/desktop.h"
#include "platform/win32/system.h"

namespace {

constexpr float REAQUIRE_WAIT = 1.5f;

void pause_title()
{
    char title[128];
    std::snprintf(title, sizeof title, PAUSED_TITLE_FORMAT, WINDOW_TITLE);
    win32_set_window_text(platform_win.main_window, title);
}

}  // namespace

int winvurda_init(win32_instance instance, int)
{
    win32_window_class window_class;
    window_class.style = CLASS_HORIZONTAL_REDRAW | CLASS_VERTICAL_REDRAW;
    window_class.proc = WindowProc;
    window_class.instance = instance;
    window_class.icon = PROGRAM_ICON;
    window_class.has_cursor = false;
    window_class.background_brush = BRUSH_HOLLOW;
    window_class.name = WINDOW_CLASS_NAME;
    win32_register_class(window_class);
    platform_win.main_window = win32_create_window(
        EX_STYLE_APP_WINDOW, WINDOW_CLASS_NAME, WINDOW_TITLE, STYLE_POPUP | STYLE_VISIBLE | STYLE_SYSTEM_MENU,
        0, 0, win32_get_system_metric(win32_metric::screen_width),
        win32_get_system_metric(win32_metric::screen_height), instance);
    if (!platform_win.main_window)
        return 0;
    win32_update_window(platform_win.main_window);
    comm_init();
    debug_string("winvurda_init\n");
    return 1;
}

void winvurda_deinit()
{
    debug_string("winvurda_deinit\n");
    comm_close();
}

intptr_t WindowProc(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam)
{
    switch (id) {
    case MSG_ACTIVATE_APP:
        if (platform_win.error_box_showing)
            break;
        platform_win.app_active = int(wparam);
        debug_printf("WindowProc: WM_ACTIVATEAPP %i\n", platform_win.app_active);
        if (platform_win.app_active) {
            win32_set_window_text(platform_win.main_window, WINDOW_TITLE);
            win32_host().audio_hold(false);
            if (KeyboardInitialized())
                ReacquireKeyboard();
        } else {
            pause_title();
            if (platform_game.stop_sounds)
                platform_game.stop_sounds();
            // What the game's sounds are not (a movie's sound track) waits
            // with the picture, and goes on with it.
            win32_host().audio_hold(true);
            if (KeyboardInitialized())
                UnacquireKeyboard();
            win_show_cursor();
        }
        break;
    case MSG_ERASE_BACKGROUND: return 1;
    case MSG_SYSTEM_COMMAND:
        // Alt and F10 do not open the system menu.
        if (wparam == SYSCOMMAND_KEY_MENU)
            return 0;
        break;
    case MSG_DESTROY:
        std::printf("WM_DESTROY\n");
        debug_string("WindowProc: WM_DESTROY\n");
        win32_post_quit_message(0);
        if (window == platform_win.main_window)
            platform_win.main_window = nullptr;
        break;
    default: break;
    }
    return win32_default_window_proc(window, id, wparam, lparam);
}

void win_show_cursor()
{
    win32_set_cursor(win32_arrow_cursor());
    int count = win32_show_cursor(true);
    while (count < 0)
        count = win32_show_cursor(true);
    while (count > 0)
        count = win32_show_cursor(false);
}

int win_pump_messages()
{
    win32_message message;
    while (win32_peek_message(&message, true)) {
        if (message.id == MSG_QUIT)
            return 1;
        win32_translate_message(&message);
        win32_dispatch_message(&message);
    }
    return 0;
}

void win_wait_while_inactive()
{
    // The program's end reads the keyboard too: it never waits.
    if (!KeyboardInitialized() || exit_under_way() || platform_win.quit_seen || platform_win.error_box_showing)
        return;
    bool waited = false;
    for (;;) {
        // A closed window, Ctrl-C, SIGTERM or a hang-up ends the game,
        // paused or not.
        win_quit_on_request();
        if (win_pump_messages()) {
            win_quit_on_request();
            ExitProgram(2);
        }
        if (platform_win.app_active || !platform_win.main_window)
            break;
        waited = true;
        win32_wait_message();
    }
    // The time paused is no frame time.
    if (waited)
        timer_frame_delta();
}

void reaquire()
{
    debug_string("reaquire: checking foreground windows\n");
    if (win32_get_foreground_window() == platform_win.main_window)
        return;
    timer_wait(REAQUIRE_WAIT);
    win32_set_foreground_window(platform_win.main_window);
    if (win_pump_messages())
        ExitProgram(2);
    if (KeyboardInitialized())
        ReacquireKeyboard();
    if (vidman_pages_lost())
        vidman_restore();
}
