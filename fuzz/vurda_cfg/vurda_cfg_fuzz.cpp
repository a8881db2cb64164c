// Fuzz target of the game's vurda.cfg reader: the input becomes the file
// of the current directory; a fatal report ends the run through the exit
// hook, which unwinds back here.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/exit.h"
#include "graphics/video/vidsys_state.h"
#include "shell/config.h"
#include "shell/startup.h"

namespace {

struct fuzz_exit {};

void throw_on_exit(int, const char*)
{
    throw fuzz_exit{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const vidsys_state fresh{};
    std::memcpy(static_cast<void*>(&vidsys), &fresh, sizeof vidsys);
    FILE* f = std::fopen(CONFIG_FILE_NAME, "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    exit_set_hook(throw_on_exit);
    exit_reset_guard();
    try {
        read_config_file();
    } catch (const fuzz_exit&) {
    }
    exit_set_hook(nullptr);
    return 0;
}
