// The window's key events as the PC keyboard's set-1 scan-code bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// The set-1 make code of SDL's scan code (PC_KEY_EXTENDED for an E0
// key); 0 for a key the PC has not.
unsigned host_set1_of(int sdl_scancode);

// SDL reads a key's release on X that a press of the same key follows
// within 2 ms as the key's auto-repeat: it drops the release and reports
// the press as a repeat. A key typed twice that fast (Shift B, Shift O,
// Shift B from a program that types) would reach the PC as one key held,
// whose second make code the game takes for the keyboard's repeat. The
// window system's own key events, which SDL hands on before it reads
// them, show the release: the PC then gets the key's break code before
// its make code. A key held down repeats as a PC key does, with make
// codes alone.
class host_window_keys {
public:
    // A key event as the window system sent it (on X, its key code),
    // before SDL's event of it, if SDL makes one.
    void system_key(unsigned code, bool pressed);
    // SDL's key event (`repeat`: SDL took it for the key's auto-repeat);
    // its bytes join `bytes`.
    void sdl_key(int sdl_scancode, bool pressed, bool repeat, std::deque<std::uint8_t>& bytes);

private:
    bool released_[256] = {};  // by system code: released since its last press
    // The last system event was a press of a key released since its press
    // before: SDL's event that follows it is that press.
    bool pressed_after_release_ = false;
};

// Whether the bytes from `from` on answer a message box, typed at the
// window behind it: Enter (either one) or Esc pressed and let go there, as
// the box itself takes them. A release whose press came before `from` (a
// key held as the box came up) answers nothing.
bool host_box_answer_typed(const std::deque<std::uint8_t>& bytes, std::size_t from);
