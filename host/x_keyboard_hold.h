// The keyboard held for the program's window on X while a key that
// answers a message box is down.
#pragma once

#include <cstdint>
#include <deque>

#include "host/window_keys.h"

struct SDL_Window;
struct _XDisplay;

// SDL's message box takes the X server's auto-repeat of a key held since
// before it came up for a press, where it has the focus (a window manager
// gives it): Enter held from the question before would answer it unread.
// While a key the box answers (Enter, either one, or Esc) is down, the
// keyboard is held for the program's window: those keys' events, their
// repeats too, come to the hold, none to the box; once none is down, the
// keyboard is given back. The hold is an X keyboard grab on a connection
// of its own: SDL gives up a grab of its own connection as its window
// loses the focus to the box.
class host_x_keyboard_hold {
public:
    enum class state {
        up,       // none of the keys is down, or the window is not on X
        held,     // one is, and the keyboard is held
        blocked,  // one is, and the keyboard cannot be held (the window is
                  // not shown, another client holds the keyboard)
    };

    explicit host_x_keyboard_hold(SDL_Window* window);
    ~host_x_keyboard_hold();  // the keyboard given back
    host_x_keyboard_hold(const host_x_keyboard_hold&) = delete;
    host_x_keyboard_hold& operator=(const host_x_keyboard_hold&) = delete;

    // Holds the keyboard if one of the keys is down; once held, it stays
    // so until read() gives it back.
    state take();
    // The keys that were down as it was held, by set-1 make code.
    const host_pc_keys& held() const { return held_; }
    // The keys' events that came while held, as set-1 bytes joining
    // `bytes` (a repeat is a make code alone); once none of the keys is
    // down, the keyboard is given back. The server is held while it looks
    // and gives back: a key another client presses then (as a test types)
    // comes wholly here or wholly to the window with the focus.
    void read(std::deque<std::uint8_t>& bytes);

private:
    _XDisplay* program_ = nullptr;  // SDL's connection
    unsigned long window_ = 0;
    _XDisplay* own_ = nullptr;  // the hold's connection, while it holds
    host_pc_keys held_;
};
