// The end of a program whose connection to the X server breaks, whose
// window is destroyed by another client or cannot be drawn; the X
// server's key events as SDL hands them on.
#pragma once

#include <bitset>
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;
struct _XDisplay;

// Makes a broken connection to the X server, or an error of the server
// that says the program's window is gone, end the program as
// host_set_display_lost_hook (host.h) says, a box's own process at once;
// the server's other errors are said on standard error. Called once SDL
// has opened its video on X.
void host_x_watch_connection();
// The program's window: the server's errors that name it say it is gone.
// Nothing for a window that is not on X.
void host_x_watch_window(SDL_Window* window);
// The key event of the X server in SDL's message of a window system's
// event: its key code and whether it is a press. False for any other
// event (null, or not X's).
bool host_x_key_event(const SDL_SysWMmsg* message, unsigned& code, bool& pressed);
// The keys the X server holds down, by key code: as its event in SDL's
// message tells them (the window got the focus), or asked of the server
// on the program's connection. False for any other event, or when the
// program has no window on X.
bool host_x_keymap_event(const SDL_SysWMmsg* message, std::bitset<256>& down);
bool host_x_keys_down(std::bitset<256>& down);
// The keys the X server holds down, by key code, asked on `display`.
std::bitset<256> host_x_keys_down_on(_XDisplay* display);
// The program's window shows nothing SDL or Xlib can draw (`why`): the
// program ends as when its display is lost (host_set_display_lost_hook),
// after "host: the window cannot be drawn (why); the program ends".
[[noreturn]] void host_end_undrawn(const std::string& why);
