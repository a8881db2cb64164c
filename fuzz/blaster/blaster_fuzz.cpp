// The setup's reader of the BLASTER variable: the input, up to its first
// NUL byte, becomes the variable's value.
#include <cstdlib>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "setup/drivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const std::string value(fuzz_bytes(data, size).substr(0, fuzz_bytes(data, size).find('\0')));
    setenv("BLASTER", value.c_str(), 1);
    blaster_settings settings;
    const int set = blaster_parse(settings);
    unsetenv("BLASTER");
    // Set and not empty, with a type; no value beyond the int range.
    if (set != !value.empty() || (set && settings.type < 0))
        std::abort();
    return 0;
}
