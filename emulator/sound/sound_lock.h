// The lock between the emulation and the Sound Blaster's interrupt, which
// reads the sound generator: interrupts are off while it is held (the
// way a DOS program keeps an interrupt handler out), and back as they
// were when it is released.
#pragma once

#include "platform/pc/interrupts.h"

namespace emu {

class sound_lock {
public:
    sound_lock() : was_enabled_(pc_interrupts_enabled()) { pc_disable_interrupts(); }
    ~sound_lock()
    {
        if (was_enabled_)
            pc_enable_interrupts();
    }
    sound_lock(const sound_lock&) = delete;
    sound_lock& operator=(const sound_lock&) = delete;

private:
    bool was_enabled_;
};

}  // namespace emu
