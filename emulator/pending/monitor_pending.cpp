// WAITING FOR ITS OWN WORK: the machine-language monitor is not built
// yet. A visit only clears the stop address, as the monitor does on
// entry, and returns to the emulation.
#include "emulator/monitor.h"

#include "emulator/emu_main.h"

namespace emu {

void mon_command_loop()
{
    emu_options.break_address = 0xFFFF;
}

} // namespace emu
