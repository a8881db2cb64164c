// The interrupt entries and the reset, working on the register block
// between slices. Both entries push B as stored.
#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"

namespace emu {

uint8_t cpu_status_pack(const cpu_register_block& r)
{
    return uint8_t((r.N & 0x80) | (r.V << 6) | 0x20 | (r.B << 4) | (r.D << 3) | (r.I << 2) |
                   ((r.Z == 0) << 1) | r.C);
}

void cpu_status_unpack(cpu_register_block& r, uint8_t p)
{
    r.C = p & 1;
    r.Z = (p & 0x02) ? 0 : 1;
    r.I = (p >> 2) & 1;
    r.D = (p >> 3) & 1;
    r.B = (p >> 4) & 1;
    r.V = (p >> 6) & 1;
    r.N = p;
}

namespace {

void push(uint8_t value)
{
    memory.mem[0x100 + cpu_regs.S] = value;
    cpu_regs.S = uint8_t(cpu_regs.S - 1);
}

void interrupt_entry(int vector)
{
    push(uint8_t(cpu_regs.PC >> 8));
    push(uint8_t(cpu_regs.PC));
    push(cpu_status_pack(cpu_regs));
    cpu_regs.PC = mem_word(vector);
    cpu_regs.I = 1;
}

}  // namespace

void cpu_nmi()
{
    interrupt_entry(0xFFFA);
    emu_state.pending_interrupts &= uint8_t(~PENDING_NMI);
}

void cpu_irq()
{
    if (cpu_regs.I)
        return;  // the request stays pending
    interrupt_entry(0xFFFE);
    emu_state.pending_interrupts &= uint8_t(~PENDING_IRQ);
}

void cpu_reset()
{
    cpu_regs.A = cpu_regs.X = cpu_regs.Y = cpu_regs.S = 0xFF;
    cpu_regs.PC = mem_word(0xFFFC);
}

}  // namespace emu
