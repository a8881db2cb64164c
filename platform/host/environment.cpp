// Choosing the host from the environment (README, "Environment variables").
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/host/host.h"

namespace {

// An unset variable and an empty one look the same to the callers.
std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Only an unset or empty variable and exactly "0" count as off; "no" or "00" switch the flag on.
bool env_flag(const char* name)
{
    std::string value = env(name);
    return !value.empty() && value != "0";
}

[[noreturn]] void environment_fault(const std::string& message)
{
    std::fprintf(stderr, "host: %s\n", message.c_str());
    std::exit(2);
}

// The key script is read whole here but not checked; host_create_headless judges it. A joystick of
// "100,-200,1" gives x 100, y -200 and buttons 1, and a missing number or an axis outside -32768
// to 32767 ends the program with status 2.
host_headless_options headless_options_from_environment()
{
    host_headless_options options;
    if (std::string path = env("VURDA_KEYS"); !path.empty()) {
        std::ifstream file(path, std::ios::binary);
        if (!file) environment_fault("cannot read key script '" + path + "'");
        std::ostringstream text;
        text << file.rdbuf();
        options.key_script = text.str();
    }
    options.screenshot_path = env("VURDA_SCREENSHOT");
    options.audio_wav_path = env("VURDA_AUDIO_WAV");
    options.virtual_clock = env_flag("VURDA_VIRTUAL_CLOCK");
    if (std::string joystick = env("VURDA_JOYSTICK"); !joystick.empty()) {
        int x = 0, y = 0;
        unsigned buttons = 0;
        if (std::sscanf(joystick.c_str(), "%d,%d,%u", &x, &y, &buttons) != 3 || x < -32768 ||
            x > 32767 || y < -32768 || y > 32767)
            environment_fault("VURDA_JOYSTICK wants x,y,buttons");
        options.joystick = {true, x, y, buttons};
    }
    return options;
}

}  // namespace

std::unique_ptr<host_backend> host_create_from_environment()
{
    if (!env_flag("VURDA_HEADLESS")) {
        // A null result means there is no display, and control falls through to the headless host.
        if (auto sdl = host_create_sdl()) return sdl;
        std::fprintf(stderr, "host: no display, running headless\n");
    }
    auto headless = host_create_headless(headless_options_from_environment());
    // A null headless host is reported as a fault in the key script.
    if (!headless) environment_fault("bad key script '" + env("VURDA_KEYS") + "'");
    return headless;
}
