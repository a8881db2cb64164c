// Key scripts of the headless host: parsed, and the events checked to
// come in time order (counted afresh after each wait) and each key event
// (not a joystick move or a mark) to carry bytes.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "host/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<host_script_event> events;
    std::string error;
    if (!host_parse_key_script(fuzz_bytes(data, size), events, error))
        return 0;
    std::uint64_t previous = 0;
    for (const host_script_event& event : events) {
        if (event.waits_for != host_script_wait::none) {
            if (!event.bytes.empty() || event.is_joystick)
                std::abort();
            previous = 0;
            continue;
        }
        if (event.time_ns < previous || (!event.is_joystick && event.mark.empty() && event.bytes.empty()))
            std::abort();
        previous = event.time_ns;
    }
    return 0;
}
