// How a run decides on a window or headless, and how a headless run ends:
// bad settings and unwritable outputs stop it at once, a program waiting
// for keys after the script has ended stops with a message, and Ctrl-C
// still leaves the screenshot.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "tests/support/test_files.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class environment_scope {
public:
    environment_scope(std::initializer_list<std::pair<const char*, const char*>> settings)
    {
        for (const auto& [name, value] : settings) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~environment_scope()
    {
        for (const auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// No display of any kind; the headless settings of a quiet test run.
environment_scope no_display(const char* headless = nullptr, const char* screenshot = nullptr)
{
    return {{"DISPLAY", nullptr},         {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr},
            {"VURDA_HEADLESS", headless}, {"VURDA_KEYS", nullptr},      {"VURDA_SCREENSHOT", screenshot},
            {"VURDA_AUDIO_WAV", nullptr}, {"VURDA_VIRTUAL_CLOCK", "1"}, {"VURDA_JOYSTICK", nullptr}};
}

void show_one_frame(host_backend& host)
{
    const std::uint8_t pixels[4] = {1, 0, 0, 1};
    std::uint8_t palette[768] = {};
    palette[3] = 200;
    host_frame frame;
    frame.pixels = pixels;
    frame.width = 2, frame.height = 2, frame.pitch = 2;
    frame.palette = palette;
    host.present(frame);
}

}  // namespace

TEST(headless_decision, vurda_headless_takes_0_or_1_or_nothing)
{
    struct {
        const char* value;
        bool valid;
        host_display_request request;
    } cases[] = {
        {"", true, host_display_request::automatic},
        {"0", true, host_display_request::window},
        {"1", true, host_display_request::headless},
        {"yes", false, {}},
        {"2", false, {}},
        {"true", false, {}},
        {" 1", false, {}},
    };
    for (const auto& c : cases) {
        host_display_request request = host_display_request::automatic;
        EXPECT_EQ(host_display_request_parse(c.value, request), c.valid) << c.value;
        if (c.valid) {
            EXPECT_EQ(request, c.request) << c.value;
        }
    }
}

TEST(headless_decision, a_window_needs_a_display_and_a_driver_that_shows_it)
{
    struct {
        const char* display;
        const char* wayland;
        const char* driver;
        bool window;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},  {"", "", "", false},
        {":0", nullptr, nullptr, true},      {nullptr, "wayland-0", nullptr, true},
        {":0", nullptr, "offscreen", false}, {":0", nullptr, "dummy", false},
        {":0", nullptr, "OFFSCREEN", false}, {nullptr, nullptr, "kmsdrm", true},
        {":0", nullptr, "x11", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host_display_available(c.display, c.wayland, c.driver), c.window)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.driver ? c.driver : "-");
}

TEST(headless_decision, without_a_display_the_run_is_headless_by_itself)
{
    auto scope = no_display();
    auto host = host_create_from_environment();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->clock_is_virtual());  // only the headless host has one
}

TEST(headless_decision, offscreen_driver_means_headless_even_with_a_display)
{
    environment_scope scope{{"DISPLAY", ":99"},          {"SDL_VIDEODRIVER", "offscreen"},
                            {"VURDA_HEADLESS", nullptr}, {"VURDA_VIRTUAL_CLOCK", "1"},
                            {"VURDA_KEYS", nullptr},     {"VURDA_SCREENSHOT", nullptr}};
    auto host = host_create_from_environment();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->clock_is_virtual());
}

namespace {

// A display name on which no X server runs: a number with no socket,
// named in the file system or the abstract one.
std::string display_without_server()
{
    std::ifstream sockets("/proc/net/unix");
    const std::string listed((std::istreambuf_iterator<char>(sockets)), std::istreambuf_iterator<char>());
    for (int number = 60000;; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (!std::filesystem::exists(socket) && listed.find(socket + "\n") == std::string::npos)
            return ":" + std::to_string(number);
    }
}

}  // namespace

// A run not asked to be shown that shows none says why on standard error
// as it goes on headless: a display named where no server runs is one
// that cannot be opened, not one that is missing. Nothing comes before
// that line, also where no Wayland display can be reached (no
// XDG_RUNTIME_DIR for the Wayland library to look in).
TEST(headless_decision, a_run_without_a_window_says_why_as_it_goes_headless)
{
    temp_directory runtime_folder;
    const std::string unserved = display_without_server();
    const std::string cannot_be_opened =
        "host: the display cannot be opened \\(DISPLAY=" + unserved + "\\), running headless";
    const struct {
        const char* display;
        const char* driver;
        const char* runtime_dir;
        std::string said;
    } cases[] = {
        {nullptr, nullptr, nullptr, "host: no display, running headless"},
        {":0", "offscreen", nullptr, "host: no display, running headless"},
        {unserved.c_str(), nullptr, runtime_folder.path().c_str(), "^" + cannot_be_opened},
        {unserved.c_str(), nullptr, nullptr, "^" + cannot_be_opened},
    };
    for (const auto& c : cases) {
        environment_scope scope{{"DISPLAY", c.display},        {"WAYLAND_DISPLAY", nullptr},
                                {"WAYLAND_SOCKET", nullptr},   {"XDG_RUNTIME_DIR", c.runtime_dir},
                                {"SDL_VIDEODRIVER", c.driver}, {"VURDA_HEADLESS", nullptr},
                                {"VURDA_KEYS", nullptr},       {"VURDA_SCREENSHOT", nullptr},
                                {"VURDA_VIRTUAL_CLOCK", "1"}};
        EXPECT_EXIT(
            {
                auto host = host_create_from_environment();
                std::exit(host && host->clock_is_virtual() ? 0 : 5);
            },
            ::testing::ExitedWithCode(0), c.said)
            << c.said;
    }
}

TEST(headless_decision, bad_settings_end_the_run_at_once)
{
    {
        auto scope = no_display("yes");
        EXPECT_EXIT(host_create_from_environment(), ::testing::ExitedWithCode(2),
                    "VURDA_HEADLESS wants 0 \\(a window\\) or 1 \\(headless\\), not 'yes'");
    }
    {
        auto scope = no_display("1", "no-such-folder/shot.png");
        EXPECT_EXIT(host_create_from_environment(), ::testing::ExitedWithCode(2),
                    "VURDA_SCREENSHOT: cannot write '.*no-such-folder/shot.png'");
    }
    {
        // A screenshot path that can be written is not left behind by the check.
        auto scope = no_display("1", "shot.png");
        EXPECT_NE(host_create_from_environment(), nullptr);
        EXPECT_FALSE(std::filesystem::exists("shot.png"));
    }
}

// A key script that cannot be read, a folder among them, ends the run at
// once; an empty one is a script without lines.
TEST(headless_decision, an_unreadable_key_script_ends_the_run_at_once)
{
    temp_directory folder;
    std::filesystem::create_directory("keys.d");
    write_file("empty.txt", "");
    for (const char* unreadable : {"keys.d", "missing.txt"}) {
        auto scope = no_display("1");
        setenv("VURDA_KEYS", unreadable, 1);
        EXPECT_EXIT(host_create_from_environment(), ::testing::ExitedWithCode(2),
                    std::string("host: cannot read key script '") + unreadable + "'")
            << unreadable;
    }
    auto scope = no_display("1");
    setenv("VURDA_KEYS", "empty.txt", 1);
    EXPECT_NE(host_create_from_environment(), nullptr);
}

// VURDA_HEADLESS=0 where nothing can be shown ends the run at once with
// status 1, saying why. The terminal's cases run without one (setsid in
// the death test's child).
TEST(headless_decision, a_run_that_must_be_shown_and_cannot_be_ends_saying_why)
{
    const struct {
        host_screen screen;
        const char* display;
        const char* driver;
        const char* why;
    } cases[] = {
        {host_screen::window, nullptr, nullptr,
         "for a window, but there is no display to show it on \\(neither DISPLAY nor WAYLAND_DISPLAY is "
         "set\\)"},
        {host_screen::window, nullptr, "offscreen", "for a window, but SDL_VIDEODRIVER=offscreen shows none"},
        {host_screen::window, nullptr, "dummy", "for a window, but SDL_VIDEODRIVER=dummy shows none"},
        {host_screen::terminal, nullptr, nullptr,
         "for the text screen in the terminal, but the program was started without a terminal"},
        {host_screen::terminal, ":99", "x11",
         "for the text screen in the terminal, but the program was started without a terminal"},
    };
    for (const auto& c : cases) {
        environment_scope scope{{"DISPLAY", c.display},        {"WAYLAND_DISPLAY", nullptr},
                                {"SDL_VIDEODRIVER", c.driver}, {"VURDA_HEADLESS", "0"},
                                {"VURDA_KEYS", nullptr},       {"VURDA_SCREENSHOT", nullptr}};
        EXPECT_EXIT(
            {
                ::setsid();
                host_create_from_environment(c.screen);
            },
            ::testing::ExitedWithCode(1), std::string("host: VURDA_HEADLESS=0 asks ") + c.why)
            << c.why;
    }
    // Not asked to be shown, a program of text screens without a terminal
    // runs headless, with a display or without.
    environment_scope scope{{"DISPLAY", ":99"}, {"VURDA_HEADLESS", nullptr}, {"VURDA_KEYS", nullptr},
                            {"VURDA_SCREENSHOT", nullptr}, {"VURDA_VIRTUAL_CLOCK", "1"}};
    EXPECT_EXIT(
        {
            ::setsid();
            auto host = host_create_from_environment(host_screen::terminal);
            std::exit(host && host->clock_is_virtual() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "host: no terminal, running headless");
}

TEST(headless_finish, outputs_that_cannot_be_written_fail_the_run)
{
    host_headless_options options;
    options.screenshot_path = "missing-folder/last.png";
    auto host = host_create_headless(options);
    show_one_frame(*host);
    EXPECT_FALSE(host->finish());
    EXPECT_FALSE(host->finish());  // the answer stays

    options.screenshot_path = "last.png";
    auto nothing_shown = host_create_headless(options);
    EXPECT_FALSE(nothing_shown->finish());
    EXPECT_FALSE(std::filesystem::exists("last.png"));

    auto shown = host_create_headless(options);
    show_one_frame(*shown);
    EXPECT_TRUE(shown->finish());
    EXPECT_TRUE(std::filesystem::exists("last.png"));
}

namespace {

// An end hook that shows it ran.
void say_the_programs_end() { std::fputs("the program's own end\n", stderr); }

}  // namespace

TEST(headless_finish, ctrl_c_asks_to_quit_and_a_second_one_ends_the_run_with_its_screenshot)
{
    std::filesystem::remove("interrupted.png");
    EXPECT_EXIT(
        {
            host_headless_options options;
            options.screenshot_path = "interrupted.png";
            options.end_on_interrupt = true;
            auto host = host_create_headless(options);
            show_one_frame(*host);
            host_set_end_hook(say_the_programs_end);
            if (host->quit_requested())
                std::exit(10);
            // The first (with one sent together with it, as `timeout`
            // does) asks the program to quit as its user would.
            std::raise(SIGINT);
            std::raise(SIGINT);
            host->pump();
            if (!host->quit_requested())
                std::exit(11);
            // One more, once the program has had its time, ends the run.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            host->pump();
            std::raise(SIGINT);
            host->pump();
            std::exit(0);  // not reached
        },
        ::testing::ExitedWithCode(128 + SIGINT), "interrupted, the run ends\nthe program's own end\n$");
    EXPECT_TRUE(std::filesystem::exists("interrupted.png"));
}

namespace {

// Stand-ins of a program stuck where it never comes to its host's pump,
// for a minute at most: a loop, and a call that never returns (a wait
// for input that never comes). A run deaf to the second signal ends so
// with status 9 instead of hanging.
constexpr auto STUCK_FOR = std::chrono::seconds(60);

void stuck_in_a_loop()
{
    for (const auto end = std::chrono::steady_clock::now() + STUCK_FOR; std::chrono::steady_clock::now() < end;) {
    }
}

void stuck_in_a_call()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    pollfd input{ends[0], POLLIN, 0};
    for (const auto end = std::chrono::steady_clock::now() + STUCK_FOR; std::chrono::steady_clock::now() < end;)
        ::poll(&input, 1, 1000);  // a signal's handler ends each call early
}

// The second SIGTERM, a second and a bit after the first, from outside
// the stuck program's thread.
void second_sigterm_soon()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        ::kill(::getpid(), SIGTERM);
    }).detach();
}

}  // namespace

TEST(headless_finish, a_second_signal_ends_a_program_stuck_where_it_never_looks)
{
    const struct {
        const char* what;
        void (*stuck)();
    } cases[] = {
        {"in a loop", stuck_in_a_loop},
        {"in a call that never returns", stuck_in_a_call},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                host_headless_options options;
                options.end_on_interrupt = true;
                auto host = host_create_headless(options);
                show_one_frame(*host);
                std::raise(SIGTERM);
                host->pump();
                if (!host->quit_requested())
                    std::exit(11);
                second_sigterm_soon();
                c.stuck();
                std::exit(9);
            },
            ::testing::ExitedWithCode(128 + SIGTERM), "^host: interrupted, the run ends\n$");
    }
}

namespace {

void take_key()
{
    inp(0x60);
    outp(0x20, 0x20);
}

// A machine on a headless host whose script (by default two keys) ends at
// 100 ms; with a path, the host keeps the last text screen there.
void start_scripted_machine(std::uint64_t grace_ns, const char* script = "50 tap A\n100 tap B\n",
                            const char* text_screen_path = "")
{
    host_headless_options options;
    options.virtual_clock = true;
    options.key_script = script;
    options.keys_grace_ns = grace_ns;
    options.text_screen_path = text_screen_path;
    pc_machine_config config;
    config.host = host_create_headless(options);
    pc_machine_init(config);
}

// Writes the words at the start of the text screen's top row.
void write_on_top_text_row(const std::string& words)
{
    std::uint8_t* cell = pc_linear_ptr(0xB8000, 2 * 80);
    for (char letter : words) {
        *cell = static_cast<std::uint8_t>(letter);
        cell += 2;
    }
}

void idle_for_ms(int ms)
{
    const std::uint64_t until = pc_time_ns() + std::uint64_t(ms) * 1'000'000u;
    while (pc_time_ns() < until)
        pc_idle();
}

}  // namespace

TEST(headless_keys, a_program_waiting_for_keys_after_the_script_ends_is_stopped)
{
    // The program's own end work runs before the run ends, once.
    EXPECT_EXIT(
        {
            host_set_end_hook(say_the_programs_end);
            start_scripted_machine(1'000'000'000);
            pc_set_vector(9, take_key);
            idle_for_ms(5000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3),
        "the key script has ended \\(or none was given\\), and the program still waits for keys\n"
        "the program's own end\n$");

    // Within the grace, or without a handler of its own, the program runs on.
    start_scripted_machine(1'000'000'000);
    pc_set_vector(9, take_key);
    idle_for_ms(1050);
    pc_machine_shutdown();
    start_scripted_machine(1'000'000'000);
    idle_for_ms(5000);
    EXPECT_GE(pc_time_ns(), 5'000'000'000u);
    pc_machine_shutdown();
}

namespace {

bool replay_running = false;

}  // namespace

TEST(headless_keys, a_program_playing_back_a_recording_runs_on_and_has_its_grace_after_it)
{
    // The playback lasts 5 s past the script's end: the run goes on, and
    // the grace (1 s) counts from where the playback ended.
    start_scripted_machine(1'000'000'000);
    pc_set_vector(9, take_key);
    replay_running = true;
    pc_keyboard_set_replay_query([] { return replay_running; });
    idle_for_ms(5000);
    replay_running = false;
    idle_for_ms(900);
    EXPECT_GE(pc_time_ns(), 5'900'000'000u);
    EXPECT_EXIT(
        {
            idle_for_ms(5000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "the key script has ended");
    pc_keyboard_set_replay_query(nullptr);
    pc_machine_shutdown();
}

namespace {

// The two ways a program waits for keys: a blocking BIOS read, or idling
// with a keyboard handler of its own.
void wait_in_a_bios_read()
{
    pc_real_mode_regs regs;
    regs.eax = 0x0000;
    pc_dpmi_real_mode_interrupt(0x16, regs);
}

void wait_with_its_own_handler()
{
    pc_set_vector(9, take_key);
    idle_for_ms(5000);
}

// A timer handler that ends with status 0 a run still going on after
// `limit_ns` of machine time.
template <std::uint64_t limit_ns> void end_a_run_still_going_after()
{
    if (pc_time_ns() > limit_ns)
        std::exit(0);
    outp(0x20, 0x20);
}

}  // namespace

// A run that ends because the program waits for keys in vain keeps the
// text screen the program shows, even one written just before the wait,
// and even when the program holds the host too (as vconfig does).
TEST(headless_keys, a_run_that_waits_in_vain_keeps_the_text_screen_it_shows)
{
    const struct {
        void (*wait)();
        const char* name;
    } cases[] = {{wait_in_a_bios_read, "BIOS read"}, {wait_with_its_own_handler, "own handler"}};
    for (const auto& c : cases) {
        std::filesystem::remove("last_text.txt");
        EXPECT_EXIT(
            {
                start_scripted_machine(1'000'000'000, "", "last_text.txt");
                write_on_top_text_row("LAST WORDS");
                c.wait();
                std::exit(0);
            },
            ::testing::ExitedWithCode(3), "waits for")
            << c.name;
        EXPECT_EQ(read_file("last_text.txt").substr(0, 11), "LAST WORDS\n") << c.name;
    }
}

namespace {

// A timer handler that writes "LATE" on the text screen half a second in,
// and ends with status 0 a wait still going on after 10 s.
void show_late_words()
{
    if (pc_time_ns() > 10'000'000'000u)
        std::exit(0);
    if (pc_time_ns() > 500'000'000u)
        write_on_top_text_row("LATE");
    outp(0x20, 0x20);
}

}  // namespace

// A blocking key read after the script's last key waits out the grace
// before the run ends: what the program shows meanwhile is still shown.
TEST(headless_keys, a_bios_read_after_the_last_key_waits_out_the_grace)
{
    std::filesystem::remove("late_text.txt");
    EXPECT_EXIT(
        {
            start_scripted_machine(1'000'000'000, "50 tap A\n", "late_text.txt");
            pc_set_vector(8, show_late_words);
            wait_in_a_bios_read();
            wait_in_a_bios_read();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "no key is left to come");
    EXPECT_EQ(read_file("late_text.txt").substr(0, 5), "LATE\n");
}

// A script held at a wait line while the program shows the other kind of
// screen and waits for keys ends as a finished script does: after the
// grace, with the same message. Until then, as while a level loads, the
// run goes on; a blocking key read, which shows nothing, waits in vain at
// once.
TEST(headless_keys, a_script_held_at_a_wait_the_screen_cannot_end_stops_the_run)
{
    start_scripted_machine(1'000'000'000, "wait level\n");
    pc_set_vector(9, take_key);
    idle_for_ms(5000);
    pc_host().menu_shown();
    idle_for_ms(900);
    EXPECT_GE(pc_time_ns(), 5'900'000'000u);
    EXPECT_EXIT(
        {
            idle_for_ms(5000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3),
        "the key script has ended \\(or none was given\\), and the program still waits for keys");
    pc_machine_shutdown();

    start_scripted_machine(1'000'000'000, "wait menu\n");
    EXPECT_EXIT(
        {
            pc_set_vector(8, end_a_run_still_going_after<10'000'000'000u>);
            wait_in_a_bios_read();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "no key is left to come");
    pc_machine_shutdown();
}

// A wait line that has held the script for ten minutes of machine time
// ends the run with its line, whatever the program does meanwhile: here
// it plays on with a keyboard handler of its own, and nothing else would
// end the wait (no grace).
TEST(headless_keys, a_wait_held_for_ten_minutes_ends_the_run_with_its_line)
{
    EXPECT_EXIT(
        {
            start_scripted_machine(UINT64_MAX, "50 tap A\n# then\nwait menu\n");
            pc_set_vector(9, take_key);
            pc_set_vector(8, end_a_run_still_going_after<660'000'000'000u>);
            for (;;)
                pc_idle();
        },
        ::testing::ExitedWithCode(3),
        "PC: the key script has waited at line 3 for ten minutes of machine time, and what it waits for "
        "has not come");
}
