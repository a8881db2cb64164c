// WAITING FOR ITS OWN WORK: the OS traps and the H: device are not built
// yet. Until then an escape opcode does nothing and the 6502 continues
// after it (as at an address outside the trap table); our OS follows
// each escape byte with RTS, so a trapped routine returns to its caller.
#include "emulator/os_trap.h"

namespace emu {

void os_trap() {}

} // namespace emu
