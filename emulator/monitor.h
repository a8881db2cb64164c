// The machine-language monitor.
#pragma once

namespace emu {

// One visit of the monitor; returns when the user leaves.
void mon_command_loop();

} // namespace emu
