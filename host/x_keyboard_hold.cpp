// The keyboard held for the program's window on X while Enter or Esc is
// down: a keyboard grab on a connection of its own.
#include "host/x_keyboard_hold.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "host/key_names.h"
#include "host/x_connection.h"

namespace {

struct box_key {
    KeySym symbol;
    unsigned set1;  // make code, | PC_KEY_EXTENDED for an E0 key
};
constexpr box_key BOX_KEYS[] = {{XK_Return, 0x1C}, {XK_KP_Enter, PC_KEY_EXTENDED | 0x1C}, {XK_Escape, 0x01}};

// The box's keys down on the server, by make code.
host_pc_keys box_keys_down(Display* display)
{
    const std::bitset<256> codes = host_x_keys_down_on(display);
    host_pc_keys down;
    for (const box_key& key : BOX_KEYS) {
        const KeyCode code = XKeysymToKeycode(display, key.symbol);
        if (code != 0 && codes[code])
            down.set(key.set1);
    }
    return down;
}

}  // namespace

host_x_keyboard_hold::host_x_keyboard_hold(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    program_ = info.info.x11.display;
    window_ = info.info.x11.window;
}

host_x_keyboard_hold::~host_x_keyboard_hold()
{
    if (own_)
        XCloseDisplay(own_);
}

host_x_keyboard_hold::state host_x_keyboard_hold::take()
{
    if (own_)
        return state::held;
    if (!program_)
        return state::up;
    held_ = box_keys_down(program_);
    if (held_.none())
        return state::up;
    own_ = XOpenDisplay(XDisplayString(program_));
    if (!own_)
        return state::blocked;
    // The server's repeat of a key held is then a press alone, never a
    // release and a press.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(own_, True, &detectable);
    if (detectable &&
        XGrabKeyboard(own_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess)
        return state::held;
    XCloseDisplay(own_);
    own_ = nullptr;
    return state::blocked;
}

void host_x_keyboard_hold::read(std::deque<std::uint8_t>& bytes)
{
    if (!own_)
        return;
    XGrabServer(own_);
    // A round trip: the key events sent before it are read with it.
    const host_pc_keys down = box_keys_down(own_);
    while (XPending(own_) > 0) {
        XEvent event;
        XNextEvent(own_, &event);
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;
        for (const box_key& key : BOX_KEYS) {
            if (XKeysymToKeycode(own_, key.symbol) != event.xkey.keycode)
                continue;
            if (key.set1 & PC_KEY_EXTENDED)
                bytes.push_back(0xE0);
            bytes.push_back(
                static_cast<std::uint8_t>((key.set1 & 0x7F) | (event.type == KeyRelease ? 0x80 : 0)));
        }
    }
    if (down.none()) {
        // Its end gives back the keyboard and the server together: Xlib
        // shuts its socket down, which a box's process, a copy of the
        // program made meanwhile, holds too.
        XCloseDisplay(own_);
        own_ = nullptr;
        return;
    }
    XUngrabServer(own_);
    XFlush(own_);
}
