// emu_fatal: the failure exit, thrown as emu_exit with status 1.
#include "emulator/emu_exit.h"

namespace emu {

void emu_fatal(const std::string& message) { throw emu_exit{1, message}; }

}  // namespace emu
