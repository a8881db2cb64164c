// The DOS keyboard: a handler on interrupt 9 (IRQ1) turns make and break
// codes into time-stamped events in a ring of MAX_KEY_EVENTS entries,
// which UpdateKeyboard (platform/common/keyboard.h) drains once per frame.
#pragma once

#include <cstdint>

// The interrupt 9 handler: one byte from port 60h per interrupt.
void KeyboardInterrupt();

// Whether the handler is installed.
bool keyboard_installed();
// Events waiting in the ring (at most MAX_KEY_EVENTS - 1).
int keyboard_events_waiting();
