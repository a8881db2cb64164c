// The window's key events as set-1 bytes: SDL's scan codes mapped, and
// the releases SDL takes for a key's auto-repeat given back.
#include "host/window_keys.h"

#include <SDL_scancode.h>

#include "host/key_names.h"

// The result is both the code to send and the index of the key in held_ and sdl_let_go_. 0 stands
// for a key without a mapping, which sdl_key drops.
unsigned host_set1_of(int sdl_scancode)
{
    const auto code = static_cast<SDL_Scancode>(sdl_scancode);
    constexpr unsigned E = PC_KEY_EXTENDED;
    // SDL numbers the letters alphabetically, set 1 by their place on the keyboard, so they need a
    // table.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        static const std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return letters[code - SDL_SCANCODE_A];
    }
    // SDL puts 0 after 9, as set 1 does: 1 gives 02h and 0 gives 0Bh.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
        return 0x02 + (code - SDL_SCANCODE_1);
    // Only F1 to F10 run on without a gap (3Bh to 44h); F11 and F12 have codes of their own below.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10)
        return 0x3B + (code - SDL_SCANCODE_F1);
    switch (code) {
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_LALT: return 0x38;
    // From here on the low byte repeats that of another key, and the flag tells them apart: Home
    // and keypad 7 are both 47h, but Home is sent with E0h before it.
    case SDL_SCANCODE_KP_ENTER: return E | 0x1C;
    case SDL_SCANCODE_RCTRL: return E | 0x1D;
    case SDL_SCANCODE_KP_DIVIDE: return E | 0x35;
    case SDL_SCANCODE_RALT: return E | 0x38;
    case SDL_SCANCODE_HOME: return E | 0x47;
    case SDL_SCANCODE_UP: return E | 0x48;
    case SDL_SCANCODE_PAGEUP: return E | 0x49;
    case SDL_SCANCODE_LEFT: return E | 0x4B;
    case SDL_SCANCODE_RIGHT: return E | 0x4D;
    case SDL_SCANCODE_END: return E | 0x4F;
    case SDL_SCANCODE_DOWN: return E | 0x50;
    case SDL_SCANCODE_PAGEDOWN: return E | 0x51;
    case SDL_SCANCODE_INSERT: return E | 0x52;
    case SDL_SCANCODE_DELETE: return E | 0x53;
    default: return 0;
    }
}

// Every byte queued by this class goes through here, which keeps held_ in step with what the
// reader of the bytes has been told. Letting go of the right Ctrl key queues E0h 9Dh.
void host_window_keys::put_key(unsigned key, bool pressed, std::deque<std::uint8_t>& bytes)
{
    if (key & PC_KEY_EXTENDED)
        bytes.push_back(0xE0);
    bytes.push_back(static_cast<std::uint8_t>((key & 0x7F) | (pressed ? 0 : 0x80)));
    held_[key] = pressed;
}

// Notes the window system's own event so that the sdl_key call after it can tell whether SDL's
// event has a real one behind it. It queues a byte itself only for a release that SDL has already
// reported and sdl_key held back.
void host_window_keys::system_key(unsigned code, bool pressed, std::deque<std::uint8_t>& bytes)
{
    code &= 0xFF;
    bool& released = released_[code];
    // Must be worked out before the next line overwrites the flag: it tells a press that follows a
    // release of the same code from one that merely repeats.
    pressed_after_release_ = pressed && released;
    released = !pressed;
    system_keys_seen_ = true;
    system_code_ = code;
    system_pressed_ = pressed;
    system_pending_ = true;
    const unsigned key = key_of_code_[code];
    if (!pressed && key != 0 && sdl_let_go_[key]) {
        // SDL counts the key up already: no event of SDL's follows.
        sdl_let_go_[key] = false;
        // The event is used up here; left pending, it could be matched with an unrelated SDL
        // release.
        system_pending_ = false;
        put_key(key, false, bytes);
    }
}

void host_window_keys::sdl_key(int sdl_scancode, bool pressed, bool repeat, std::deque<std::uint8_t>& bytes)
{
    const unsigned key = host_set1_of(sdl_scancode);
    // SDL's event of the window system's last one: the same way, and of
    // the key its code stands for, where that is known.
    const unsigned code = system_code_;
    // A code not yet tied to a key (0) matches whichever key SDL names; once tied, it matches that
    // key only.
    const bool of_system = system_pending_ && system_pressed_ == pressed &&
                           (key_of_code_[code] == 0 || key_of_code_[code] == key);
    const bool pressed_again = of_system && pressed_after_release_;
    // Cleared before the unmapped keys return, so that one window system event vouches for one SDL
    // event at most.
    system_pending_ = pressed_after_release_ = false;
    if (key == 0)
        return;
    // Learns which key the code stands for; system_key and system_keys_down can give back a
    // held-back release only for codes learned here.
    if (of_system)
        key_of_code_[code] = static_cast<std::uint16_t>(key);
    // Where system_key was never called there is nothing to compare with, and SDL's releases are
    // taken as they come.
    if (!pressed && box_shown_ && system_keys_seen_ && !of_system) {
        // SDL's own release as its box comes up: the key is still down.
        sdl_let_go_[key] = held_[key];
        return;
    }
    // An event that gets this far settles the key's state, so no release is owed for it any more.
    sdl_let_go_[key] = false;
    if (!pressed && !held_[key])
        return;  // let go already, on the window system's word
    // SDL calls this press a repeat, yet the window system saw the key go up in between: the
    // missing break goes first, so A gives 9Eh 1Eh. A plain auto-repeat gives 1Eh alone.
    if (pressed && repeat && pressed_again)
        put_key(key, false, bytes);
    put_key(key, pressed, bytes);
}

// Settles the held-back releases against the state of the keys now: a key that went up without an
// event reaching system_key gets its break here, and one still down goes on waiting.
void host_window_keys::system_keys_down(const system_keys& down, std::deque<std::uint8_t>& bytes)
{
    for (unsigned code = 0; code < down.size(); ++code) {
        const unsigned key = key_of_code_[code];
        if (key != 0 && sdl_let_go_[key] && !down[code]) {
            sdl_let_go_[key] = false;
            put_key(key, false, bytes);
        }
    }
}

void host_window_keys::put_released(const host_pc_keys& before, std::deque<std::uint8_t>& bytes)
{
    // Keys held in the earlier state and no longer held now; their breaks are queued once more,
    // and held_ stays as it is.
    const host_pc_keys released = before & ~held_;
    for (unsigned key = 0; key < released.size(); ++key)
        if (released[key])
            put_key(key, false, bytes);
}

// Looks for a whole keystroke, press and release, of Enter or Esc from index `from` on. `held` is
// the keys already down at that point, whose release must not count as an answer.
bool host_box_answer_typed(const std::deque<std::uint8_t>& bytes, std::size_t from, const host_pc_keys& held)
{
    constexpr unsigned ENTER = 0x1C, ESC = 0x01, BREAK = 0x80;
    host_pc_keys held_before = held, pressed;
    bool extended = false;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == 0xE0) {
            extended = true;
            continue;
        }
        // The E0h prefix applies to the next byte only, so E0h 9Ch is the release of the keypad's
        // Enter.
        const unsigned key = (byte & ~BREAK) | (extended ? PC_KEY_EXTENDED : 0);
        extended = false;
        // Both Enters answer; an extended code 01 is no Esc.
        if (key != ENTER && key != (PC_KEY_EXTENDED | ENTER) && key != ESC)
            continue;
        if (!(byte & BREAK)) {
            // A key held from before only repeats here, so it does not count until it has gone up.
            // With Enter held, 1Ch 9Ch 1Ch 9Ch answers at the fourth byte, not the second.
            pressed[key] = !held_before[key];
            continue;
        }
        if (pressed[key])
            return true;
        held_before[key] = false;
    }
    // An Enter or Esc pressed but not yet let go is no answer so far.
    return false;
}
