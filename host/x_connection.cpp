// The end of a program whose connection to the X server breaks or whose
// window another client destroys. Xlib would end it with exit() and, for
// the window, its own text: the exit handlers then destroy the window on
// the dead connection, where Xlib may wait for ever, and a box's own
// process, a copy of the program, would write the copy's buffers and talk
// on the program's connection, which it shares. Instead the program ends
// here, never returning into Xlib and making no call on the display that
// failed.
#include "host/x_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "host/host.h"
#include "host/sdl_message_box.h"
#include "host/terminal_text.h"

namespace {

std::atomic<void (*)()> display_lost_hook{nullptr};
// The program's own connection and window (SDL's), once it has one.
std::atomic<Display*> program_display{nullptr};
std::atomic<Window> program_window{0};
// Set by the first thread that carries the end through.
std::atomic<bool> ending{false};
// The server's other errors said so far; the rest go unsaid.
std::atomic<int> errors_said{0};
constexpr int ERRORS_SAID_AT_MOST = 10;

// A box's own connection: one its thread opened for it (no process could
// be made for the box). Its failure ends the box, not the program.
bool box_connection(Display* display)
{
    return host_sdl_on_box_thread() && display != program_display.load();
}

// The program's end after its line: the box's process ended, the
// program's hook, every stream written, the terminal given back, status
// 1. The first thread here carries it through; any other that meets the
// end meanwhile waits here for it.
[[noreturn]] void end_program(const std::string& line)
{
    if (ending.exchange(true))
        for (;;)
            ::pause();
    std::fputs(line.c_str(), stderr);
    host_sdl_end_box_process();
    // A box's thread the program has left runs beside the program's own
    // end, which does that work itself.
    void (*hook)() = display_lost_hook.exchange(nullptr);
    if (hook && !host_sdl_on_left_box_thread())
        hook();
    std::fflush(nullptr);
    host_terminal_give_back_now();
    ::_exit(1);
}

[[noreturn]] void end_program(Display* display, bool window_gone)
{
    const char* name = XDisplayString(display);
    const std::string server = name ? name : "";
    end_program(window_gone
                    ? "host: the window on the X server " + server +
                          " was destroyed by another client; the program ends\n"
                    : "host: the connection to the X server " + server + " is broken; the program ends\n");
}

int on_connection_broken(Display* display)
{
    if (host_sdl_in_box_process() || box_connection(display))
        host_sdl_box_ended_from_outside();
    end_program(display, false);
}

// The core protocol's names of its errors (X.h's numbering).
const char* error_name(int code)
{
    static const char* const names[] = {
        "",          "BadRequest", "BadValue",    "BadWindow",   "BadPixmap", "BadAtom",
        "BadCursor", "BadFont",    "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
        "BadColor",  "BadGC",      "BadIDChoice", "BadName",     "BadLength", "BadImplementation"};
    return code > 0 && code < int(sizeof names / sizeof names[0]) ? names[code] : nullptr;
}

// Xlib's error handler: it may make no call that talks to the server.
int on_server_error(Display* display, XErrorEvent* error)
{
    const bool window_gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    // A box's window destroyed: SDL's box goes on drawing into it.
    if (window_gone && (host_sdl_in_box_process() || box_connection(display)))
        host_sdl_box_ended_from_outside();
    if (window_gone && display == program_display.load() && error->resourceid == program_window.load())
        end_program(display, true);
    // Any other error: the request had no effect, and the program goes on.
    if (errors_said.fetch_add(1) < ERRORS_SAID_AT_MOST) {
        char code[16];
        const char* name = error_name(error->error_code);
        if (!name) {
            std::snprintf(code, sizeof code, "error %d", error->error_code);
            name = code;
        }
        const char* server = XDisplayString(display);
        std::fprintf(stderr,
                     "host: the X server %s refused a request (%s, request %d.%d, resource 0x%lx); "
                     "the program goes on\n",
                     server ? server : "", name, error->request_code, error->minor_code, error->resourceid);
    }
    return 0;
}

}  // namespace

void host_set_display_lost_hook(void (*hook)()) { display_lost_hook = hook; }

void host_x_watch_connection()
{
    XSetIOErrorHandler(on_connection_broken);
    XSetErrorHandler(on_server_error);
}

void host_x_watch_window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    program_display = info.info.x11.display;
    program_window = info.info.x11.window;
}

bool host_x_key_event(const SDL_SysWMmsg* message, unsigned& code, bool& pressed)
{
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message->msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease)
        return false;
    code = event.xkey.keycode;
    pressed = event.type == KeyPress;
    return true;
}

namespace {

void keys_of_vector(const char (&vector)[32], std::bitset<256>& down)
{
    down.reset();
    // Codes below 8 are no keys (the event's first byte is not the server's).
    for (unsigned code = 8; code < down.size(); ++code)
        down[code] = (static_cast<unsigned char>(vector[code / 8]) >> (code % 8)) & 1;
}

}  // namespace

bool host_x_keymap_event(const SDL_SysWMmsg* message, std::bitset<256>& down)
{
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message->msg.x11.event;
    if (event.type != KeymapNotify)
        return false;
    keys_of_vector(event.xkeymap.key_vector, down);
    return true;
}

std::bitset<256> host_x_keys_down_on(Display* display)
{
    char vector[32] = {};
    XQueryKeymap(display, vector);
    std::bitset<256> down;
    keys_of_vector(vector, down);
    return down;
}

bool host_x_keys_down(std::bitset<256>& down)
{
    if (!program_display)
        return false;
    down = host_x_keys_down_on(program_display);
    return true;
}

void host_end_undrawn(const std::string& why)
{
    end_program("host: the window cannot be drawn (" + why + "); the program ends\n");
}
