// Key state as the game sees it: one table of 256 entries indexed by key
// code and the presses in the order they came, brought up to date once
// per frame by UpdateKeyboard. The queries
// are shared by both programs; each platform layer fills the table from
// its own source (DOS: the IRQ1 handler's ring; Windows: the buffered
// keyboard device) and both record and play back the same "UK" batches.
#pragma once

#include <cstdint>

#include "platform/common/platform_ops.h"

// Key codes are set-1 make codes (1..127); keys sent with the 0xE0 prefix
// get 128 added.
enum key_code : int {
    KEY_ESC = 1,
    KEY_BACKSPACE = 14,
    KEY_ENTER = 28,
    KEY_LEFT_CTRL = 29,
    KEY_LEFT_SHIFT = 42,
    KEY_Z = 44,
    KEY_X = 45,
    KEY_N = 49,
    KEY_SPACE = 57,
    KEY_CAPS_LOCK = 58,
    KEY_PAD_MINUS = 74,
    KEY_PAD_PLUS = 78,
    KEY_RIGHT_CTRL = 157,
    KEY_UP = 200,
    KEY_PAGE_UP = 201,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_DOWN = 208,
    KEY_PAGE_DOWN = 209,
    KEY_DELETE = 211,
};

constexpr int KEY_CODES = 256;
constexpr int MAX_KEY_EVENTS = 64;

// Bits of a key_state_table entry.
constexpr uint8_t KEY_STATE_DOWN = 0x01;  // down now
constexpr uint8_t KEY_STATE_HIT = 0x02;   // pressed since last cleared

// The table itself, key_state_table, is a field of platform_common
// (platform/common/common_state.h).

// The keys pressed since the hits were last cleared, in the order they
// were pressed (the table keeps one hit per key, in no order): what a
// line of text is typed from. A field of platform_common beside the
// table; when full, the oldest press gives way. A live UpdateKeyboard
// delivers at most MAX_KEY_EVENTS events, so a reader that drains the
// queue after every update loses none.
struct key_press_queue {
    uint8_t code[MAX_KEY_EVENTS]{};
    int first = 0;
    int count = 0;
};

// ---- Shared queries ----------------------------------------------------------

// Clears every key's hit bit and the presses kept in order.
void KeyboardClearHits();
int KeyIsDown(int key);
// Down or hit; the hit bit is cleared unless keep is non-zero.
int KeyDownOrHit(int key, int keep);
// Hit since last asked; cleared unless keep is non-zero.
int KeyWasHit(int key, int keep);
// The next key pressed since the hits were last cleared, taken from the
// presses in the order they came (a key pressed twice comes twice); 0
// when none is left. The key's hit bit stays as it is.
int KeyNextPressed();

// A press sets the down and hit bits and joins the presses in order; a
// release clears the down bit.
void key_state_apply(int code, int pressed);
void key_state_clear();
