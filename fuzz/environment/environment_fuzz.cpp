// The VURDA_* environment variables the programs read at start: the
// input holds the values of VURDA_CARD, VURDA_WIN95, VURDA_HEADLESS and
// VURDA_JOYSTICK, one a part (see fuzz_split), each read by its own
// parser as the start-up reads it.
#include <stdlib.h>

#include <string>

#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/pc/machine.h"

namespace {

constexpr const char* VARIABLES[] = {"VURDA_CARD", "VURDA_WIN95", "VURDA_HEADLESS", "VURDA_JOYSTICK"};
constexpr int VARIABLE_COUNT = sizeof VARIABLES / sizeof VARIABLES[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const std::vector<std::string_view> values = fuzz_split(data, size, VARIABLE_COUNT);
    for (int i = 0; i < VARIABLE_COUNT; ++i)
        ::setenv(VARIABLES[i], std::string(values[i]).c_str(), 1);
    (void)pc_machine_config_from_environment();
    host_display_request request;
    (void)host_display_request_parse(std::getenv("VURDA_HEADLESS"), request);
    host_joystick joystick;
    (void)host_joystick_parse(std::getenv("VURDA_JOYSTICK"), joystick);
    for (const char* name : VARIABLES)
        ::unsetenv(name);
    return 0;
}
