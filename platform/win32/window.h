// Windows and the message queue: one queue for the program's thread,
// window classes with their window procedure, the title, the foreground
// window and the default handling of messages.
#pragma once

#include <cstdint>
#include <string>

struct win32_window;

// The program's instance (one per program).
using win32_instance = const void*;

// Messages. The values are this layer's own.
enum win32_message_id : uint32_t {
    MSG_NONE = 0,
    MSG_DESTROY = 1,  // the window is being destroyed
    MSG_CLOSE = 2,    // the user asked to close the window
    MSG_PAINT = 3,
    MSG_ERASE_BACKGROUND = 4,
    MSG_ACTIVATE_APP = 5,    // wparam 1: the application becomes active, 0: inactive
    MSG_SYSTEM_COMMAND = 6,  // wparam: the command
    MSG_KEY_DOWN = 7,        // wparam: key code
    MSG_KEY_UP = 8,
    MSG_SYSTEM_KEY_DOWN = 9,  // Alt held, or F10
    MSG_SYSTEM_KEY_UP = 10,
    MSG_QUIT = 11,  // wparam: the code of win32_post_quit_message
};

// System commands of MSG_SYSTEM_COMMAND.
constexpr uintptr_t SYSCOMMAND_CLOSE = 0xF060;
constexpr uintptr_t SYSCOMMAND_KEY_MENU = 0xF100;  // Alt or F10 released alone: open the system menu

struct win32_message {
    win32_window* window = nullptr;
    uint32_t id = MSG_NONE;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

using win32_window_proc = intptr_t (*)(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam);

// Class styles.
constexpr uint32_t CLASS_HORIZONTAL_REDRAW = 0x0002;
constexpr uint32_t CLASS_VERTICAL_REDRAW = 0x0001;
// Stock brushes.
constexpr int BRUSH_HOLLOW = 5;

struct win32_window_class {
    uint32_t style = 0;
    win32_window_proc proc = nullptr;
    win32_instance instance = nullptr;
    int icon = 0;  // icon resource number, 0: none
    bool has_cursor = false;
    int background_brush = 0;
    const char* menu = nullptr;
    const char* name = nullptr;
};

// Window styles.
constexpr uint32_t STYLE_POPUP = 0x80000000u;
constexpr uint32_t STYLE_VISIBLE = 0x10000000u;
constexpr uint32_t STYLE_SYSTEM_MENU = 0x00080000u;
constexpr uint32_t EX_STYLE_APP_WINDOW = 0x00040000u;

// False when the class has no name or procedure, or the name is taken.
bool win32_register_class(const win32_window_class& window_class);
// Null when the class is unknown. A visible window becomes the foreground
// window and, when the application has the focus, the application is
// activated (MSG_ACTIVATE_APP 1 is posted).
win32_window* win32_create_window(uint32_t ex_style, const char* class_name, const char* title,
                                  uint32_t style, int x, int y, int width, int height,
                                  win32_instance instance);
// Sends MSG_DESTROY; the handle is invalid afterwards.
void win32_destroy_window(win32_window* window);
void win32_update_window(win32_window* window);

void win32_set_window_text(win32_window* window, const char* text);
std::string win32_get_window_text(const win32_window* window);

enum class win32_show { normal, minimised };
void win32_show_window(win32_window* window, win32_show how);
bool win32_window_minimised(const win32_window* window);

// The window in the foreground, or null when another application has it.
win32_window* win32_get_foreground_window();
// Brings the window to the foreground (nothing while another application
// keeps the focus); true when it is there.
bool win32_set_foreground_window(win32_window* window);

// ---- The queue -------------------------------------------------------------

// Takes the next message (removing it when asked); false when none waits.
bool win32_peek_message(win32_message* message, bool remove);
// Waits until a message is queued. A program waiting here waits for
// keys: a headless run whose keys never come ends (status 3).
void win32_wait_message();
// Key messages become system commands where the keys ask for one.
void win32_translate_message(const win32_message* message);
// Calls the window procedure of the message's window.
intptr_t win32_dispatch_message(const win32_message* message);
bool win32_post_message(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam);
// Queues MSG_QUIT with the code, taken after every other message.
void win32_post_quit_message(int code);
// The default handling: MSG_CLOSE destroys the window, the key-menu
// command opens the system menu, everything else is ignored (0).
intptr_t win32_default_window_proc(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam);

// ---- Test views ---------------------------------------------------------------

// How often the system menu was opened (through the key-menu command).
int win32_system_menu_openings();
