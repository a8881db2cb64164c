// OS traps: the escape opcode $FF at patched OS entry points hands the
// routine's work to the emulator (disk sectors through the serial-bus
// routine, the host-file device H:, the device-table patch).
#pragma once

namespace emu {

// Called by the escape opcode with cpu_regs holding the registers and
// the PC past the escape byte.
void os_trap();

} // namespace emu
