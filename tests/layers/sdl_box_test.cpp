// The SDL back end's message box where it meets the system: no thread for
// it, a box its thread shows itself, and the box's own process (a fork of
// the box's thread, as SDL makes it on X), through a stand-in for SDL's box.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/key_names.h"
#include "host/sdl_message_box.h"
#include "host/window_keys.h"
#include "tests/support/child_run.h"
#include "tests/support/test_files.h"
#include "tests/support/test_wait.h"

namespace {

// The stand-ins' side of a test, set before the box and read after it.
std::atomic<int> box_calls{0};
std::atomic<pid_t> box_child{0};
int box_child_status = 0;

// What becomes of the stand-in's box process.
enum class box_child_fate {
    termed,  // the user's close, as a signal: SIGTERM
    exits,   // exit(), as Xlib's default end of a broken connection
    stays,   // until something ends it
};
box_child_fate box_child_plan = box_child_fate::termed;
// What the stand-in's thread does once its box's process runs (null:
// nothing).
void (*after_box_shown)() = nullptr;

// A box shown by its thread itself: it never closes.
int box_shown_by_thread(const char*, const char*)
{
    ++box_calls;
    for (;;)
        ::pause();
}

// SDL's box on X: a process of its own, which the thread waits for.
int box_shown_by_process(const char*, const char*)
{
    ++box_calls;
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The box's process runs: past what the program's fork handlers do.
        [[maybe_unused]] const ssize_t written = ::write(ready[1], "r", 1);
        if (box_child_plan == box_child_fate::exits)
            std::exit(0);
        // A guard: a box's process that nothing ends stops here.
        ::alarm(test_wait_seconds());
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    box_child = child;
    if (after_box_shown)
        after_box_shown();
    if (box_child_plan == box_child_fate::termed)
        ::kill(child, SIGTERM);
    while (::waitpid(child, &box_child_status, 0) < 0) {
    }
    return 0;
}

// SDL's box on X whose window another client destroys: the host's X error
// handler ends the box's process. SDL then tries another way of showing
// the box, in a process of its own too; it tells whether that one ran
// past the program's fork handlers.
std::atomic<bool> second_try_ran{false};
int box_ended_from_outside(const char*, const char*)
{
    ++box_calls;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
        host_sdl_box_ended_from_outside();
    while (::waitpid(child, &box_child_status, 0) < 0) {
    }
    int ran[2];
    if (::pipe(ran) != 0)
        return -1;
    const pid_t again = ::fork();
    if (again == 0) {
        [[maybe_unused]] const ssize_t written = ::write(ran[1], "r", 1);
        ::_exit(0);
    }
    ::close(ran[1]);
    char byte = 0;
    second_try_ran = ::read(ran[0], &byte, 1) == 1;
    ::close(ran[0]);
    int status = 0;
    while (again > 0 && ::waitpid(again, &status, 0) < 0) {
    }
    return -1;  // SDL's answer to a box's process that failed
}

// A box shown by its thread itself whose own connection fails: the
// host's X error handler on that thread.
int box_connection_fails_on_thread(const char*, const char*)
{
    ++box_calls;
    host_sdl_box_ended_from_outside();
}

// A box closed at once that writes the text it was given on standard
// output.
int box_text_written(const char*, const char* text)
{
    ++box_calls;
    std::fputs(text, stdout);
    return 0;
}

volatile sig_atomic_t terms_noted = 0;
extern "C" void note_term(int) { terms_noted = terms_noted + 1; }

bool never_quit() { return false; }

// SDL's event of a key typed at the program's window.
void push_key(SDL_EventType type, SDL_Scancode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

struct box_stand_in {
    explicit box_stand_in(host_sdl_box_shower shower)
    {
        box_calls = 0;
        box_child = 0;
        box_child_status = 0;
        box_child_plan = box_child_fate::termed;
        after_box_shown = nullptr;
        host_sdl_set_box_shower(shower);
    }
    ~box_stand_in() { host_sdl_set_box_shower(nullptr); }
    box_stand_in(const box_stand_in&) = delete;
    box_stand_in& operator=(const box_stand_in&) = delete;
};

}  // namespace

TEST(sdl_message_box, without_a_thread_for_it_says_why_and_shows_none)
{
    // A user at the limit of their processes (root is never held to it).
    const temp_directory folder;
    const child_result run = run_in_child({.other_user = true}, [] {
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            return 2;
        std::string why;
        const bool shown =
            host_sdl_message_box("caption", "text", never_quit, why) != host_sdl_box_end::not_shown;
        std::printf("%d %s", shown ? 1 : 0, why.c_str());
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("0 no thread for it: ", 0), 0u) << run.output;
}

TEST(sdl_message_box, shown_by_its_thread_itself_is_left_at_a_quit)
{
    // SDL could not make the box's process: nothing takes the box down,
    // and the program goes on to its end without it.
    const child_result run = run_in_child({}, [] {
        ::alarm(test_wait_seconds());  // a wait for ever ends the child here
        const box_stand_in stand_in(box_shown_by_thread);
        int asked = 0;
        std::string why;
        const host_sdl_box_end end = host_sdl_message_box("caption", "text", [&] { return ++asked >= 3; }, why);
        return end == host_sdl_box_end::closed && box_calls == 1 ? 0 : 1;
    });
    EXPECT_EQ(run.status, 0);
}

TEST(sdl_message_box, its_process_ends_with_a_signal_the_program_only_notes)
{
    // The program's SIGTERM handler (SDL's notes the signal) is not the box's.
    const child_result run = run_in_child({}, [] {
        std::signal(SIGTERM, note_term);
        const box_stand_in stand_in(box_shown_by_process);
        std::string why;
        host_sdl_message_box("caption", "text", never_quit, why);
        const bool ended = WIFSIGNALED(box_child_status) && WTERMSIG(box_child_status) == SIGTERM;
        return box_calls == 1 && ended && terms_noted == 0 ? 0 : 1;
    });
    EXPECT_EQ(run.status, 0);
}

TEST(sdl_message_box, its_process_writes_none_of_the_programs_buffers)
{
    const temp_directory folder;
    const child_result run = run_in_child({}, [] {
        const box_stand_in stand_in(box_shown_by_process);
        box_child_plan = box_child_fate::exits;
        std::FILE* file = std::fopen("written", "w");
        std::fputs("once", file);
        std::string why;
        host_sdl_message_box("caption", "text", never_quit, why);
        std::fclose(file);
        return box_calls == 1 ? 0 : 1;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(folder.path() + "/written"), "once");
}

TEST(sdl_message_box, its_process_ends_with_the_program)
{
    // The program ends while the box shows; its box's process, an orphan
    // then, comes to this process to be waited for.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const child_result run = run_in_child({}, [&] {
        ::close(report[0]);
        const box_stand_in stand_in(box_shown_by_process);
        box_child_plan = box_child_fate::stays;
        std::string why;
        host_sdl_message_box("caption", "text", [&] {
            const pid_t box = box_child;
            if (box != 0) {
                // The program's end, once its box's process runs.
                [[maybe_unused]] const ssize_t written = ::write(report[1], &box, sizeof box);
                ::_exit(0);
            }
            return false;
        }, why);
        return 1;
    });
    ::close(report[1]);
    pid_t box = 0;
    const bool reported = ::read(report[0], &box, sizeof box) == sizeof box;
    ::close(report[0]);
    int status = 0;
    const bool waited = reported && ::waitpid(box, &status, 0) == box;
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(waited);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST(sdl_message_box, closed_from_outside_is_reported_so_and_not_shown_again)
{
    const child_result run = run_in_child({}, [] {
        ::alarm(test_wait_seconds());
        const box_stand_in stand_in(box_ended_from_outside);
        std::string why;
        const host_sdl_box_end end = host_sdl_message_box("caption", "text", never_quit, why);
        const bool ended = WIFEXITED(box_child_status) && WEXITSTATUS(box_child_status) == 1;
        std::printf("%d %d %d", int(end), ended ? 1 : 0, second_try_ran ? 1 : 0);
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::to_string(int(host_sdl_box_end::closed_from_outside)) + " 1 0");
}

TEST(sdl_message_box, shown_by_its_thread_whose_connection_fails_ends_only_the_box)
{
    // The thread stays in the error handler; the program goes on.
    const child_result run = run_in_child({}, [] {
        ::alarm(test_wait_seconds());
        const box_stand_in stand_in(box_connection_fails_on_thread);
        std::string why;
        const host_sdl_box_end end = host_sdl_message_box("caption", "text", never_quit, why);
        return end == host_sdl_box_end::closed_from_outside && box_calls == 1 ? 0 : 1;
    });
    EXPECT_EQ(run.status, 0);
}

// Every box of the SDL host shows its text in lines that fit on the
// screen: each line broken at its spaces where it is longer than 80.
TEST(sdl_message_box, the_hosts_box_breaks_long_lines_at_their_spaces)
{
    // Words of 9 letters: eight of them and their spaces fill 79 columns,
    // a ninth would go past 80.
    const auto words = [](int count) {
        std::string text = "abcdefghi";
        for (int i = 1; i < count; ++i)
            text += " abcdefghi";
        return text;
    };
    const std::string long_word(90, 'x');
    const struct {
        const char* what;
        std::string text, shown;
    } cases[] = {
        {"a short line", "Press Enter.", "Press Enter."},
        {"a line of 80", words(7) + " abcdefghij", words(7) + " abcdefghij"},
        {"a long line", words(9), words(8) + "\n" + words(1)},
        {"two lines and more", words(18), words(8) + "\n" + words(8) + "\n" + words(2)},
        {"lines of its own kept", "one\n" + words(9) + "\n\ntwo", "one\n" + words(8) + "\nabcdefghi\n\ntwo"},
        {"a word longer than a line", "at " + long_word + " end", "at\n" + long_word + "\nend"},
    };
    for (const auto& c : cases) {
        const child_result run = run_in_child({}, [&] {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const box_stand_in stand_in(box_text_written);
            auto host = host_create_sdl();
            if (!host)
                return 2;
            return host->message_box("caption", c.text) && box_calls == 1 ? 0 : 1;
        });
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.output, c.shown) << c.what;
    }
}

// The box's own keys typed at the program's window answer it, as they
// would in the box: Enter (either) or Esc, pressed and let go while it
// shows, after the bytes that came before it (`from` of them). A key held
// down as the box came up (`held`) repeats its make code: that is no
// press, and its release answers nothing.
TEST(sdl_message_box, enter_or_esc_at_the_window_answers_the_box)
{
    constexpr unsigned ENTER = 0x1C, KEYPAD_ENTER = PC_KEY_EXTENDED | 0x1C, ESC = 0x01;
    const auto keys = [](std::initializer_list<unsigned> down) {
        host_pc_keys held;
        for (const unsigned key : down)
            held.set(key);
        return held;
    };
    const struct {
        const char* what;
        std::deque<std::uint8_t> bytes;
        std::size_t from;
        bool answered;
        host_pc_keys held = {};
    } cases[] = {
        {"nothing typed", {}, 0, false},
        {"Enter", {0x1C, 0x9C}, 0, true},
        {"the keypad's Enter", {0xE0, 0x1C, 0xE0, 0x9C}, 0, true},
        {"Esc", {0x01, 0x81}, 0, true},
        {"Enter held down", {0x1C, 0x1C, 0x1C}, 0, false},
        {"Enter let go, pressed before the box", {0x1C, 0x9C}, 1, false},
        {"Enter typed before the box", {0x1C, 0x9C, 0x1E}, 2, false},
        {"other keys", {0x1E, 0x9E, 0x39, 0xB9}, 0, false},
        {"Enter among others", {0x2A, 0x1C, 0x1E, 0x9E, 0x9C, 0xAA}, 0, true},
        {"Enter held before the box, repeating", {0x1C, 0x1C, 0x1C}, 0, false, keys({ENTER})},
        {"Enter held before the box, repeating, let go", {0x1C, 0x1C, 0x9C}, 0, false, keys({ENTER})},
        {"Enter held before the box, let go, pressed again", {0x1C, 0x9C, 0x1C, 0x1C, 0x9C}, 0, true,
         keys({ENTER})},
        {"Esc held before the box, repeating, let go", {0x01, 0x01, 0x81}, 0, false, keys({ESC})},
        {"Esc held before the box, let go, pressed again", {0x01, 0x81, 0x01, 0x81}, 0, true, keys({ESC})},
        {"the keypad's Enter held before the box, repeating, let go",
         {0xE0, 0x1C, 0xE0, 0x1C, 0xE0, 0x9C}, 0, false, keys({KEYPAD_ENTER})},
        {"the keypad's Enter held before the box, let go, pressed again",
         {0xE0, 0x1C, 0xE0, 0x9C, 0xE0, 0x1C, 0xE0, 0x9C}, 0, true, keys({KEYPAD_ENTER})},
        {"the keypad's Enter held, Enter typed", {0xE0, 0x1C, 0x1C, 0x9C, 0xE0, 0x9C}, 0, true,
         keys({KEYPAD_ENTER})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host_box_answer_typed(c.bytes, c.from, c.held), c.answered) << c.what;
}

// The window's keys while a box shows. SDL lets go of the keys it holds
// as its box comes up (a release without the window system's); on X,
// where the window system's own events come first, such a release gives
// no bytes while the box shows, and a key held since before the box
// stays held, its repeats no press. SDL then drops the key's real
// release, and takes its next press for a fresh one: the window system's
// release lets it go, or its keys held, told whole (the release went to
// another window, a box with the focus). Without the window system's
// events there is no telling. Outside a box SDL's release is one (the
// window lost the focus: the key is let go for the program). After the
// box, the program, which does not get the bytes typed at the box, gets
// the releases of the keys let go meanwhile. Where a row says so, the
// bytes typed at the window while the box shows are these.
TEST(sdl_message_box, a_key_held_into_the_box_stays_held_through_sdls_release)
{
    constexpr int X_ENTER = 36, X_ESC = 9, X_CTRL = 37, NO_X = -1, KEYS_DOWN = -2, SDL_DROPS = -1;
    struct key_event {
        int x_code;  // the window system's event before SDL's; NO_X: none; KEYS_DOWN: its keys held
        bool pressed;
        bool repeat = false;
        int scancode = SDL_SCANCODE_RETURN;  // SDL_DROPS: no event of SDL's
        std::vector<int> down = {};          // KEYS_DOWN's codes
    };
    const key_event held_down{X_ENTER, true}, repeated{X_ENTER, true, true}, let_go{X_ENTER, false},
        sdls_release{NO_X, false}, sdl_down{NO_X, true}, sdl_repeat{NO_X, true, true},
        dropped_release{X_ENTER, false, false, SDL_DROPS}, none_down{KEYS_DOWN, false},
        esc_down{X_ESC, true, false, SDL_SCANCODE_ESCAPE}, esc_up{X_ESC, false, false, SDL_SCANCODE_ESCAPE},
        sdls_esc_release{NO_X, false, false, SDL_SCANCODE_ESCAPE},
        esc_dropped_release{X_ESC, false, false, SDL_DROPS},
        ctrl_down{X_CTRL, true, false, SDL_SCANCODE_LCTRL}, sdls_ctrl_release{NO_X, false, false, SDL_SCANCODE_LCTRL},
        ctrl_dropped_release{X_CTRL, false, false, SDL_DROPS}, ctrl_still_down{KEYS_DOWN, false, false, 0, {X_CTRL}},
        enter_still_down{KEYS_DOWN, false, false, 0, {X_ENTER}};
    const struct {
        const char* what;
        std::vector<key_event> before, during;  // the box
        bool box;
        bool answered;
        std::deque<std::uint8_t> program_gets;
        std::optional<std::deque<std::uint8_t>> window_gets = {};  // while the box shows
    } cases[] = {
        {"Enter held, repeating, let go", {held_down, repeated}, {sdls_release, held_down, repeated, let_go}, true,
         false, {0x1C, 0x1C, 0x9C}},
        {"Enter held, let go, typed again", {held_down}, {sdls_release, repeated, let_go, held_down, let_go},
         true, true, {0x1C, 0x9C}},
        {"Enter held still", {held_down}, {sdls_release, held_down, repeated}, true, false, {0x1C}},
        {"no window system's events", {sdl_down}, {sdls_release, sdl_down, sdl_repeat, sdls_release}, true, true,
         {0x1C, 0x9C}},
        {"SDL's release without a box", {held_down, sdls_release}, {}, false, false, {0x1C, 0x9C}},
        // SDL drops the release of a key it let go of: the window system's
        // release tells it.
        {"Enter held, let go before it repeats, typed again", {held_down},
         {sdls_release, dropped_release, held_down, let_go}, true, true, {0x1C, 0x9C}},
        {"Enter held, let go before it repeats", {held_down}, {sdls_release, dropped_release}, true, false,
         {0x1C, 0x9C}},
        {"Esc held, let go before it repeats, typed again", {esc_down},
         {sdls_esc_release, esc_dropped_release, esc_down, esc_up}, true, true, {0x01, 0x81}},
        // Let go while another window has the focus (a box's, under a
        // window manager): the window system's keys held tell it.
        {"Enter held, let go at another window", {held_down}, {sdls_release, none_down}, true, false,
         {0x1C, 0x9C}},
        {"Enter held, let go at another window, typed again", {held_down},
         {sdls_release, none_down, held_down, let_go}, true, true, {0x1C, 0x9C}},
        // Two keys held: Ctrl never repeats, and the window system
        // repeats only the last key pressed.
        {"Ctrl and Enter held, both let go before a repeat, Enter typed", {ctrl_down, held_down},
         {sdls_release, sdls_ctrl_release, dropped_release, ctrl_dropped_release, held_down, let_go}, true, true,
         {0x1D, 0x1C, 0x9C, 0x9D}},
        {"Ctrl and Enter held, Enter repeating and let go, then Ctrl", {ctrl_down, held_down},
         {sdls_release, sdls_ctrl_release, held_down, let_go, ctrl_dropped_release}, true, false,
         {0x1D, 0x1C, 0x9C, 0x9D}},
        {"Ctrl held on, Enter let go at another window, typed again", {ctrl_down, held_down},
         {sdls_release, sdls_ctrl_release, ctrl_still_down, held_down, let_go}, true, true, {0x1D, 0x1C, 0x9C}},
        // The keys held, asked before the window's own release is read,
        // let Enter go: the release, SDL's too, gives no second break code.
        {"Enter let go at the window, told first by the keys held", {held_down},
         {sdls_release, none_down, let_go}, true, false, {0x1C, 0x9C}, {{0x9C}}},
        // SDL reads Ctrl's release as its box's thread lets go of the keys:
        // the window system's event comes, then SDL's own releases, Enter's
        // first, which is no event of Ctrl's key; Enter held on answers
        // nothing.
        {"Ctrl let go as SDL lets go of the keys, Enter held on and let go", {ctrl_down, held_down},
         {ctrl_dropped_release, sdls_release, sdls_ctrl_release, enter_still_down, held_down, let_go}, true, false,
         {0x1D, 0x1C, 0x9C, 0x9D}, {{0x9D, 0x1C, 0x9C}}},
    };
    for (const auto& c : cases) {
        host_window_keys keys;
        std::deque<std::uint8_t> bytes;
        const auto type = [&](const key_event& event) {
            if (event.x_code == KEYS_DOWN) {
                host_window_keys::system_keys down;
                for (const int code : event.down)
                    down.set(unsigned(code));
                keys.system_keys_down(down, bytes);
                return;
            }
            if (event.x_code != NO_X)
                keys.system_key(unsigned(event.x_code), event.pressed, bytes);
            if (event.scancode != SDL_DROPS)
                keys.sdl_key(event.scancode, event.pressed, event.repeat, bytes);
        };
        for (const key_event& event : c.before)
            type(event);
        const std::size_t from = bytes.size();
        const host_pc_keys held = keys.held();
        keys.box_shown(c.box);
        for (const key_event& event : c.during)
            type(event);
        keys.box_shown(false);
        if (c.window_gets) {
            const std::deque<std::uint8_t> at_window(bytes.begin() + std::ptrdiff_t(from), bytes.end());
            EXPECT_EQ(at_window, *c.window_gets) << c.what;
        }
        EXPECT_EQ(host_box_answer_typed(bytes, from, held), c.answered) << c.what;
        bytes.resize(from);
        keys.put_released(held, bytes);
        EXPECT_EQ(bytes, c.program_gets) << c.what;
    }
}

// Runs `body` in a child over SDL's dummy drivers, whose boxes are shown
// by a process of their own that stays until the box is taken down; a box
// never taken down ends the child.
template <typename Fn> child_result in_child_with_a_box_that_stays(Fn body)
{
    return run_in_child({}, [&] {
        ::alarm(test_wait_seconds());
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const box_stand_in stand_in(box_shown_by_process);
        box_child_plan = box_child_fate::stays;
        return body();
    });
}

// Enter held as the box comes up and let go while it shows, the box
// answered with Esc: the program then gets Enter's release.
TEST(sdl_message_box, a_key_let_go_while_the_box_shows_is_let_go_for_the_program)
{
    const child_result run = in_child_with_a_box_that_stays([] {
        after_box_shown = [] {
            push_key(SDL_KEYUP, SDL_SCANCODE_RETURN);
            push_key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
            push_key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        };
        auto host = host_create_sdl();
        if (!host)
            return 2;
        push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
        host->pump();
        if (!host->message_box("caption", "text"))
            return 1;
        std::uint8_t code = 0;
        while (host->next_scancode(0, code))
            std::printf("%02x ", code);
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "1c 9c ");
}

// Enter typed at the program's window takes the box down, and the program
// goes on as after the box's own OK: no quit is asked.
TEST(sdl_message_box, enter_at_the_window_takes_the_box_down)
{
    const child_result run = in_child_with_a_box_that_stays([] {
        // Typed at the window once the box shows.
        after_box_shown = [] {
            push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
            push_key(SDL_KEYUP, SDL_SCANCODE_RETURN);
        };
        auto host = host_create_sdl();
        if (!host)
            return 2;
        const bool shown = host->message_box("caption", "text");
        const bool killed = WIFSIGNALED(box_child_status) && WTERMSIG(box_child_status) == SIGKILL;
        return shown && box_calls == 1 && killed && !host->quit_requested() ? 0 : 1;
    });
    EXPECT_EQ(run.status, 0);
}
