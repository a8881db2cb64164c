// The window's key events as the PC's scan codes, as SDL hands them to the
// SDL host on X: the window system's own event, then SDL's reading of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/host.h"

// Last: Xlib's macros (None, Bool) would change the names of the others.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// One event as SDL's queue holds it: the X server's key event (its key
// code), or SDL's key event that follows it, unless SDL dropped it.
struct queued_key {
    bool from_x;
    int code;  // X key code, or SDL scan code
    bool pressed;
    bool repeat = false;  // SDL's: taken for the key's auto-repeat
};

void push(const queued_key& key)
{
    SDL_Event event{};
    SDL_SysWMmsg message{};
    if (key.from_x) {
        SDL_VERSION(&message.version);
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event.type = key.pressed ? KeyPress : KeyRelease;
        message.msg.x11.event.xkey.keycode = unsigned(key.code);
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;  // SDL's queue keeps a copy
    } else {
        event.type = key.pressed ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = SDL_Scancode(key.code);
        event.key.repeat = key.repeat ? 1 : 0;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// X's key codes of the keys (a US keyboard's map).
constexpr int X_SHIFT = 50, X_B = 56, X_O = 32, X_A = 38;

struct window_keys_case {
    const char* what;
    std::vector<queued_key> queue;
    std::vector<std::uint8_t> bytes;
};

}  // namespace

TEST(sdl_host, a_key_released_and_pressed_again_at_once_reaches_the_pc_twice)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const window_keys_case cases[] = {
        // xdotool types B O B: Shift and the letter pressed, Shift and the
        // letter released. SDL drops a release that a press of the same
        // key follows within 2 ms, here B's first and Shift's, and reports
        // that press as a repeat. The PC gets each dropped release before
        // the key's next press.
        {"BOB typed fast",
         {{true, X_SHIFT, true},
          {false, SDL_SCANCODE_LSHIFT, true},
          {true, X_B, true},
          {false, SDL_SCANCODE_B, true},
          {true, X_SHIFT, false},
          {true, X_B, false},
          {true, X_SHIFT, true},
          {false, SDL_SCANCODE_LSHIFT, true, true},
          {true, X_O, true},
          {false, SDL_SCANCODE_O, true},
          {true, X_SHIFT, false},
          {true, X_O, false},
          {false, SDL_SCANCODE_O, false},
          {true, X_SHIFT, true},
          {false, SDL_SCANCODE_LSHIFT, true, true},
          {true, X_B, true},
          {false, SDL_SCANCODE_B, true, true},
          {true, X_SHIFT, false},
          {false, SDL_SCANCODE_LSHIFT, false},
          {true, X_B, false},
          {false, SDL_SCANCODE_B, false}},
         {0x2A, 0x30, 0xAA, 0x2A, 0x18, 0x98, 0xAA, 0x2A, 0xB0, 0x30, 0xAA, 0xB0}},
        // A key held down: the server repeats its press alone; the PC's
        // keyboard repeats the make code.
        {"A held",
         {{true, X_A, true},
          {false, SDL_SCANCODE_A, true},
          {true, X_A, true},
          {false, SDL_SCANCODE_A, true, true},
          {true, X_A, true},
          {false, SDL_SCANCODE_A, true, true},
          {true, X_A, false},
          {false, SDL_SCANCODE_A, false}},
         {0x1E, 0x1E, 0x1E, 0x9E}},
    };
    for (const window_keys_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = host_create_sdl();
        ASSERT_NE(host, nullptr);
        for (const queued_key& key : c.queue)
            push(key);
        host->pump();
        std::vector<std::uint8_t> bytes;
        for (std::uint8_t code = 0; host->next_scancode(host->now_ns(), code);)
            bytes.push_back(code);
        EXPECT_EQ(bytes, c.bytes);
    }
}
