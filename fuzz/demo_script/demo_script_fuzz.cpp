// Demo scripts as demorec reads them: parsed, and a script it accepts
// written as a recording whose size follows from its frames and events.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "tools/writers/recording_writer.h"

namespace {

// A recording longer than this is not written (the parser accepts any
// END frame; writing a million frames would only test the allocator).
constexpr int MAX_FUZZ_FRAMES = 100000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    demo_script script;
    try {
        script = demo_script_parse(std::string(fuzz_bytes(data, size)));
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (size_t i = 1; i < script.events.size(); ++i)
        if (script.events[i].frame < script.events[i - 1].frame || script.events[i].frame < 1)
            std::abort();
    if (script.last_frame > MAX_FUZZ_FRAMES)
        return 0;
    try {
        const std::vector<uint8_t> bytes = demo_recording_bytes(script);
        if (bytes.size() != 4 + 22 * size_t(script.last_frame) + 6 * script.events.size())
            std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
