// The timer tick: the BIOS tick (18.2 Hz) chained, and a flag for the
// main loop's pacing.
#include "emulator/emu_main.h"
#include "emulator/pc/pc_side.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/ports.h"

namespace emu {

void frame_tick_irq()
{
    timer_chain_call();
    emu_state.frame_tick = 1;
    outp(0x20, 0x20);
}

void wait_frame_tick()
{
    while (!emu_state.frame_tick)
        pc_idle();
}

}  // namespace emu
