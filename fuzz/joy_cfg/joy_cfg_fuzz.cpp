// The emulator's joystick calibration file joy.cfg (`joystick_config_read`):
// the input is joy.cfg in the current directory, read as the display's
// start reads it; the thresholds are taken only when all four are there.
#include <cstdlib>

#include "emulator/emu_exit.h"
#include "emulator/pc/pc_side.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file(emu::JOYSTICK_CONFIG_FILE, fuzz_bytes(data, size));
    emu::joystick_reset();
    try {
        emu::joystick_config_read();
    } catch (const emu::emu_exit&) {
    }
    if (emu::joystick.configured != 0 && emu::joystick.configured != 1)
        std::abort();
    return 0;
}
