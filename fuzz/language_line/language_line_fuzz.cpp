// The language line of vurda.cfg as the DOS program's input start-up reads
// it (`input_read_language`): the input is vurda.cfg in the current
// directory; the language must come out 0 to 3.
#include <cstdlib>

#include "fuzz/support/fuzz_support.h"
#include "platform/common/common_state.h"
#include "platform/dos/dos_joystick.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file("vurda.cfg", fuzz_bytes(data, size));
    platform_common.game_language = 0;
    fuzz_trapped([] { input_read_language(); });
    if (platform_common.game_language < 0 || platform_common.game_language > 3)
        std::abort();
    return 0;
}
