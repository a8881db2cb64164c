// The game's vurda.cfg reader: the input becomes the file of the current
// directory, which is read as at start-up.
#include "fuzz/support/fuzz_support.h"
#include "graphics/video/vidsys_state.h"
#include "shell/config.h"
#include "shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    vidsys_reset();
    fuzz_write_file(CONFIG_FILE_NAME, fuzz_bytes(data, size));
    fuzz_trapped([] { read_config_file(); });
    return 0;
}
