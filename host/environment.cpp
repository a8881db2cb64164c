// Choosing the host from the environment (README, "Environment variables").
// A window is used when there is a display to show it on (the terminal,
// for a program of text screens, when it has one); otherwise the run is
// headless, and the key script, screenshot and WAV settings apply.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/whole_number.h"
#include "host/host.h"
#include "host/terminal_text.h"

namespace {

// How long a program may still run after the last scripted input before
// a headless run counts it as waiting for keys that never come.
constexpr std::uint64_t KEYS_GRACE_NS = 3'000'000'000u;

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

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

// An output the run writes at its end must be writable at its start, so
// that a long run does not find out only when it is over.
void check_writable(const char* variable, const std::string& path)
{
    if (path.empty())
        return;
    bool existed = ::access(path.c_str(), F_OK) == 0;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        environment_fault(std::string(variable) + ": cannot write '" + path + "': " + std::strerror(errno));
    ::close(fd);
    if (!existed)
        ::unlink(path.c_str());
}

std::string absolute_path(const std::string& path)
{
    std::error_code error;
    if (path.empty())
        return path;
    std::filesystem::path whole = std::filesystem::absolute(path, error);
    return error ? path : whole.string();
}

host_headless_options headless_options_from_environment()
{
    host_headless_options options;
    if (std::string path = env("VURDA_KEYS"); !path.empty()) {
        // A folder opens as a file does, and fails only when it is read.
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        if (file && file.peek() != std::ifstream::traits_type::eof())
            text << file.rdbuf();
        if (!file || file.bad())
            environment_fault("cannot read key script '" + path + "'");
        options.key_script = text.str();
    }
    // Saved at the end of the run, in the folder the run started in.
    options.screenshot_path = absolute_path(env("VURDA_SCREENSHOT"));
    options.audio_wav_path = absolute_path(env("VURDA_AUDIO_WAV"));
    options.text_screen_path = absolute_path(env("VURDA_TEXT_SCREEN"));
    check_writable("VURDA_SCREENSHOT", options.screenshot_path);
    check_writable("VURDA_TEXT_SCREEN", options.text_screen_path);
    check_writable("VURDA_AUDIO_WAV", options.audio_wav_path);
    options.virtual_clock = env_flag("VURDA_VIRTUAL_CLOCK");
    if (std::string joystick = env("VURDA_JOYSTICK"); !joystick.empty())
        if (!host_joystick_parse(joystick, options.joystick))
            environment_fault("VURDA_JOYSTICK wants x,y,buttons");
    options.keys_grace_ns = KEYS_GRACE_NS;
    options.end_on_interrupt = true;
    return options;
}

std::unique_ptr<host_backend> headless_from_environment()
{
    auto headless = host_create_headless(headless_options_from_environment());
    if (!headless)
        environment_fault("bad key script '" + env("VURDA_KEYS") + "'");
    return headless;
}

// Settings that only a headless run reads, named when the run is shown.
void note_headless_settings(host_screen screen)
{
    const char* shown =
        screen == host_screen::window ? "a window is shown" : "the text screen is drawn in the terminal";
    for (const char* name : {"VURDA_KEYS", "VURDA_SCREENSHOT", "VURDA_TEXT_SCREEN", "VURDA_AUDIO_WAV",
                             "VURDA_JOYSTICK"})
        if (!env(name).empty())
            std::fprintf(stderr, "host: %s, so %s is not used (VURDA_HEADLESS=1 uses it)\n", shown, name);
}

// VURDA_HEADLESS=0 asks for what cannot be shown: the program ends at
// once, saying why, rather than running where nobody sees it.
[[noreturn]] void cannot_show(const std::string& why)
{
    std::fprintf(stderr, "host: VURDA_HEADLESS=0 asks %s\n", why.c_str());
    std::exit(1);
}

// The display a window would show on, as the variable that names it.
std::string display_named()
{
    const std::string display = env("DISPLAY");
    return display.empty() ? "WAYLAND_DISPLAY=" + env("WAYLAND_DISPLAY") : "DISPLAY=" + display;
}

// Why SDL has shown no window, from SDL's reason when it could not start
// its video, else from the variables that choose its display.
std::string why_no_window(const std::string& sdl_why)
{
    if (!sdl_why.empty())
        return "SDL cannot start its video on " + display_named() + " (" + sdl_why + ")";
    const std::string driver = env("SDL_VIDEODRIVER");
    if (!driver.empty() && host_sdl_driver_shows_nothing(driver))
        return "SDL_VIDEODRIVER=" + driver + " shows none";
    if (env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty())
        return "there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return "the display cannot be opened (" + display_named() + ")";
}

// A program of text screens draws them in the terminal it was started
// from; SDL, which only plays its sound there, needs no display.
std::unique_ptr<host_backend> terminal_host()
{
    if (env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty())
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    return host_create_sdl();
}

}  // namespace

bool host_joystick_parse(const std::string& value, host_joystick& joystick)
{
    const whole_number_read x = whole_number_at(value.c_str(), -32768, 32767);
    if (!x.in_range || *x.end != ',')
        return false;
    const whole_number_read y = whole_number_at(x.end + 1, -32768, 32767);
    if (!y.in_range || *y.end != ',')
        return false;
    const whole_number_read buttons = whole_number_at(y.end + 1, 0, UINT32_MAX);
    if (!buttons.in_range)
        return false;
    joystick = {true, int(x.value), int(y.value), unsigned(buttons.value)};
    return true;
}

bool host_display_request_parse(const std::string& value, host_display_request& request)
{
    if (value.empty())
        request = host_display_request::automatic;
    else if (value == "0")
        request = host_display_request::window;
    else if (value == "1")
        request = host_display_request::headless;
    else
        return false;
    return true;
}

bool host_display_available(const char* display, const char* wayland_display, const char* sdl_driver)
{
    auto set = [](const char* value) { return value && *value; };
    if (set(sdl_driver))
        return !host_sdl_driver_shows_nothing(sdl_driver);
    return set(display) || set(wayland_display);
}

std::unique_ptr<host_backend> host_create_from_environment(host_screen screen)
{
    const std::string value = env("VURDA_HEADLESS");
    host_display_request request;
    if (!host_display_request_parse(value, request))
        environment_fault("VURDA_HEADLESS wants 0 (a window) or 1 (headless), not '" + value + "'");
    if (request == host_display_request::headless)
        return headless_from_environment();

    if (screen == host_screen::terminal) {
        const bool has_terminal = host_terminal_available();
        if (has_terminal)
            if (auto sdl = terminal_host()) {
                note_headless_settings(screen);
                return sdl;
            }
        if (request == host_display_request::window)
            cannot_show(std::string("for the text screen in the terminal, but ") +
                        (has_terminal ? "SDL cannot start" : "the program was started without a terminal"));
        std::fprintf(stderr, "host: %s, running headless\n",
                     has_terminal ? "SDL cannot start" : "no terminal");
        return headless_from_environment();
    }

    const bool display = host_display_available(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                                std::getenv("SDL_VIDEODRIVER"));
    std::string sdl_why;
    if (request == host_display_request::window) {
        // Without a display SDL is not started at all: it would only add
        // its own complaints to the reason given.
        auto sdl = display ? host_create_sdl_on_display(sdl_why) : nullptr;
        if (!sdl)
            cannot_show("for a window, but " + why_no_window(sdl_why));
        note_headless_settings(screen);
        return sdl;
    }
    if (display) {
        if (auto sdl = host_create_sdl_on_display(sdl_why)) {
            note_headless_settings(screen);
            return sdl;
        }
    }
    // A display named but not opened (no server there, or one resetting)
    // is said with its name: SDL then chose a driver that shows nothing,
    // which is not the same as no display at all.
    if (display)
        std::fprintf(stderr, "host: %s, running headless\n", why_no_window(sdl_why).c_str());
    else
        std::fprintf(stderr, "host: no display, running headless\n");
    return headless_from_environment();
}
