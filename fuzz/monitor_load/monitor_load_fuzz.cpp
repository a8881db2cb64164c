// The monitor's file loads: the input's first two bytes are a load address
// (little-endian), the rest a file, written as FUZZ.BIN and as vurda.bin.
// The monitor is given "L FUZZ.BIN <address>", a hexdump there, "9" (the
// binary-load file) and "x" through a scripted console.
#include <cstdio>
#include <string>

#include "emulator/emu_exit.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/monitor.h"
#include "fuzz/support/fuzz_support.h"

using namespace emu;

namespace {

std::string script;
size_t script_at = 0;

int script_char() { return script_at < script.size() ? uint8_t(script[script_at++]) : -1; }
void output_dropped(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const std::string_view bytes = fuzz_bytes(data, size);
    const unsigned address = size >= 2 ? unsigned(data[0] | data[1] << 8) : 0x0600;
    const std::string_view file = bytes.substr(size >= 2 ? 2 : size);
    fuzz_write_file("FUZZ.BIN", file);
    fuzz_write_file(BINARY_LOAD_FILE, file);
    char command[64];
    std::snprintf(command, sizeof command, "L FUZZ.BIN %x\nm %x\n9\nx\n", address, address);
    script = command;
    script_at = 0;
    emu_state_reset();
    mon_set_console({script_char, output_dropped});
    try {
        mon_command_loop();
    } catch (const emu_exit&) {
    }
    return 0;
}
