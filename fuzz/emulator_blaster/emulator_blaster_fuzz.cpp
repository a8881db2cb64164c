// The emulator's reader of the BLASTER variable: the input, up to its
// first NUL byte, becomes the variable's value; what it accepts is a card
// the emulator can drive.
#include <cstdlib>
#include <string>

#include "emulator/pokey_sound.h"
#include "emulator/sound/sound_blaster.h"
#include "fuzz/support/fuzz_support.h"

using namespace emu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const std::string value(fuzz_bytes(data, size).substr(0, fuzz_bytes(data, size).find('\0')));
    setenv("BLASTER", value.c_str(), 1);
    sound_reset();
    const bool accepted = sb_parse_blaster();
    unsetenv("BLASTER");
    if (accepted && (sb_state.port < 0x210 || sb_state.port > 0x2E0 || sb_state.irq > 15 || sb_state.dma > 3))
        std::abort();
    return 0;
}
