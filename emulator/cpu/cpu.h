// The 6502 of the emulated machine: register block, the slice runner and
// the interrupt and reset entries. The main loop runs the processor in
// slices of a cycle budget and delivers interrupts between scanlines.
#pragma once

#include <cstdint>

namespace emu {

// The authoritative processor state between slices. N and Z are kept
// lazily: the N flag is bit 7 of the N byte, the Z flag is set when the
// Z byte is 0. The other flags hold 0 or 1.
struct cpu_register_block {
    int PC = 0;
    uint8_t A = 0, Y = 0, X = 0, S = 0;
    uint8_t B = 0, C = 0, D = 0, I = 0, V = 0;
    uint8_t N = 0;
    uint8_t Z = 1;
};

extern cpu_register_block cpu_regs;

// Runs instructions while cpu_budget is above 0 and the PC differs from
// break_address. Each instruction is charged before it runs, so the last
// one of a slice may drive the budget below 0. True when the program
// waited the whole slice in a jump to itself: only the budget changed.
bool cpu_run();

// Interrupt entries, run by the main loop between slices.
void cpu_nmi();
void cpu_irq();

// A, X, Y and S become $FF, the PC the word at $FFFC; flags unchanged.
void cpu_reset();

// Called for every undefined opcode with the PC stored in cpu_regs.
// Does nothing; the monitor or a test may replace it.
using cpu_hook_fn = void (*)();
extern cpu_hook_fn cpu_undefined_hook;

// The status byte as pushed (bit 5 always set, B as stored), and the
// registers loaded from a pulled status byte.
uint8_t cpu_status_pack(const cpu_register_block& regs);
void cpu_status_unpack(cpu_register_block& regs, uint8_t p);

}  // namespace emu
