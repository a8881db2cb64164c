// The DOS keyboard: a handler on interrupt 9 (IRQ1) turns make and break
// codes into time-stamped events in a ring of MAX_KEY_EVENTS entries,
// which UpdateKeyboard (platform/common/keyboard.h) drains once per frame.
#pragma once

#include <cstdint>

#include "platform/common/keyboard.h"
#include "platform/pc/interrupts.h"

struct dos_key_event {
    uint8_t code;
    int32_t pressed;     // 1 press, 0 release
    uint64_t tsc_delta;  // counter minus the time base
};

// The handler's ring and what it keeps between interrupts. The ring is
// written only by the handler (entries, write index) and read only by
// UpdateKeyboard (read index); each side reads the other's index to test
// for empty or full.
struct dos_keyboard_state {
    dos_key_event events[MAX_KEY_EVENTS] = {};
    volatile int write = 0;
    volatile int read = 0;
    uint8_t handler_down[KEY_CODES] = {};  // keys down as the handler saw them
    int prefix = 0;                        // 128 after an E0h byte
    uint64_t time_base = 0;                // counter at InitKeyboard
    bool installed = false;
    pc_interrupt_handler saved_vector = nullptr;
    // A quit request (closed window, Ctrl-C, SIGTERM, hang-up) is acted on
    // once.
    bool quit_seen = false;
};

// The interrupt 9 handler: one byte from port 60h per interrupt.
void KeyboardInterrupt();

// Whether the handler is installed.
bool keyboard_installed();
// Events waiting in the ring (at most MAX_KEY_EVENTS - 1).
int keyboard_events_waiting();
