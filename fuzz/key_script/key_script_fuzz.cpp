// Key scripts of the headless host: parsed, and the events checked to
// come in time order.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/host/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<host_script_event> events;
    std::string error;
    if (!host_parse_key_script(fuzz_bytes(data, size), events, error))
        return 0;
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].time_ns < events[i - 1].time_ns)
            std::abort();
    return 0;
}
