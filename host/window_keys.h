// The window's key events as the PC keyboard's set-1 scan-code bytes.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>

// PC keys, by make code (| PC_KEY_EXTENDED for an E0 key).
using host_pc_keys = std::bitset<0x200>;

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
    // The window system's keys, by its key code (on X, 8 to 255).
    using system_keys = std::bitset<256>;

    // A key event as the window system sent it (on X, its key code),
    // before SDL's event of it, if SDL makes one. The release of a key SDL
    // has let go of itself (below) is one SDL drops: its break code joins
    // `bytes` here.
    void system_key(unsigned code, bool pressed, std::deque<std::uint8_t>& bytes);
    // SDL's key event (`repeat`: SDL took it for the key's auto-repeat);
    // its bytes join `bytes`.
    void sdl_key(int sdl_scancode, bool pressed, bool repeat, std::deque<std::uint8_t>& bytes);
    // The keys the window system holds down, as it tells them whole (on
    // X, as the window gets the focus, or asked): the keys SDL let go of
    // itself that it no longer holds are let go, with their break codes.
    void system_keys_down(const system_keys& down, std::deque<std::uint8_t>& bytes);
    // Whether a key SDL let go of itself is still held for the program: its
    // release, which SDL drops, comes only from the window system, which
    // sends it to another window that has the focus (a box's, under a
    // window manager): the window system's keys held then tell it.
    bool awaits_system_release() const { return sdl_let_go_.any(); }
    // The keys whose last bytes given are their make codes: held down.
    const host_pc_keys& held() const { return held_; }
    // Whether a message box shows. SDL lets go of every key it holds as its
    // box comes up, though the window system still holds them down and
    // goes on repeating them: a release the window system did not send
    // (where it sends its events) gives no bytes then, so that a key held
    // since before the box stays held until it is let go.
    void box_shown(bool shown) { box_shown_ = shown; }
    // The break codes of the keys held in `before` and let go since: for a
    // program that did not get the bytes in between.
    void put_released(const host_pc_keys& before, std::deque<std::uint8_t>& bytes);

private:
    void put_key(unsigned key, bool pressed, std::deque<std::uint8_t>& bytes);

    host_pc_keys held_;
    // Held for the program and by the window system, let go by SDL as its
    // box came up: SDL drops the key's release, and takes its next press
    // (an auto-repeat too) for a fresh one.
    host_pc_keys sdl_let_go_;
    // The PC key of a window system's key code (0: not yet seen), learnt
    // from SDL's event that follows the window system's.
    std::uint16_t key_of_code_[256] = {};
    bool box_shown_ = false;
    bool system_keys_seen_ = false;  // the window system hands its key events on
    // The last window system's event, whose SDL event may come next.
    bool system_pending_ = false;
    unsigned system_code_ = 0;
    bool system_pressed_ = false;
    bool released_[256] = {};  // by system code: released since its last press
    // The last system event was a press of a key released since its press
    // before: SDL's event that follows it is that press.
    bool pressed_after_release_ = false;
};

// Whether the bytes from `from` on answer a message box, typed at the
// window behind it: Enter (either one) or Esc pressed and let go there, as
// the box itself takes them. `held`: the keys held down as the box came
// up. Such a key's make codes before its release are the keyboard's
// auto-repeat, not a press, and its release answers nothing: Enter held
// from the menu before does not take the box down unread.
bool host_box_answer_typed(const std::deque<std::uint8_t>& bytes, std::size_t from, const host_pc_keys& held);
