// The entry point and its exit path: start-up failures, the landing after
// a normal quit or a fatal end, a second exit during the shut-down, the
// log and the exit text. Each run happens in a child process, as a
// program run would.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/exit.h"
#include "host/data_folder.h"
#include "platform/common/error_report.h"
#include "platform/dos/entry.h"
#include "platform/pc/dpmi.h"
#include "tests/dos/dos_machine.h"
#include "tests/support/stand_in/dos_deps/dos_deps.h"
#include "tests/support/test_wait.h"
#include "tests/support/window_host.h"

namespace {

struct run_result {
    int status;
    std::string log;     // errfile.txt
    std::string screen;  // what reached standard output outside the log
    std::string errors;  // standard error
    std::string text;    // the 80x25 characters of text memory, one line each
    std::string calls;   // "init deinit step" counts
    std::string seconds; // whole seconds of machine time when dos_main returned
};

// Runs dos_main in a child with the game stand-in set up by `setup`, on a
// headless machine or on `host`.
run_result run_program(const std::function<void()>& setup, const std::string& exit_text = "",
                       const std::function<std::shared_ptr<host_backend>()>& host = nullptr)
{
    temp_directory directory;
    if (!exit_text.empty()) {
        std::string scrambled = exit_text;
        exit_text_scramble(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
        write_file(EXIT_TEXT_FILE_NAME, scrambled);
    }
    run_result result;
    result.status = run_in_child([&] {
        const int out = ::open("screen.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = ::open("errors.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        machine_options options;
        options.key_script = "5000 tap Enter\n";  // the key that ends the exit text
        if (host)
            options.host = host();
        start_machine(options);
        setup();
        char name[] = "vurda";
        char* argv[] = {name, nullptr};
        const int status = dos_main(1, argv);
        std::string text;
        const uint8_t* memory = pc_linear_ptr(0xB8000, 4000);
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column)
                text += char(memory[160 * row + 2 * column]);
            text += '\n';
        }
        write_file("text.out", text);
        write_file("calls.out", std::to_string(dos_game.init_calls) + " " +
                                    std::to_string(dos_game.deinit_calls) + " " +
                                    std::to_string(dos_game.step_calls));
        write_file("seconds.out", std::to_string(pc_time_ns() / 1'000'000'000u));
        return status;
    });
    result.log = read_file(LOG_FILE_NAME);
    result.screen = read_file("screen.out");
    result.errors = read_file("errors.out");
    result.text = read_file("text.out");
    result.calls = read_file("calls.out");
    result.seconds = read_file("seconds.out");
    return result;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string text_row(const run_result& r, int row) { return r.text.substr(size_t(row) * 81, 80); }

// The first rows of the text screen, as many as `like` has lines, each
// without its trailing blanks, joined by line feeds.
std::string text_rows(const run_result& r, const std::string& like)
{
    std::string rows;
    for (int row = 0; row <= int(std::count(like.begin(), like.end(), '\n')); ++row) {
        const std::string line = text_row(r, row);
        rows += (row ? "\n" : "") + line.substr(0, line.find_last_not_of(' ') + 1);
    }
    return rows;
}

const std::string EXIT_TEXT = std::string("Thanks for playing") + '\0' + "Bye" + '\0';

TEST(EntryTest, NormalQuitShowsTheExitTextAndEndsWithZero)
{
    const run_result r = run_program(
        [] {
            dos_game.step = [] {
                if (dos_game.step_calls == 3)
                    shutdown_exit("");
            };
        },
        EXIT_TEXT);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.log, "CPU clock speed: ")) << r.log;
    EXPECT_TRUE(contains(r.log, "ExitProgram: 1\n")) << r.log;
    EXPECT_EQ(r.calls, "1 2 3");  // shutdown_exit and the landing both shut down
    EXPECT_EQ(text_row(r, 0).substr(0, 19), "Thanks for playing ");
    EXPECT_EQ(text_row(r, 1).substr(0, 4), "Bye ");
}

TEST(EntryTest, FatalEndEndsNonZeroWithoutTheExitText)
{
    const run_result r = run_program([] { dos_game.step = [] { graceful_exit("boom"); }; }, EXIT_TEXT);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.log, "graceful_exit: boom\n")) << r.log;
    EXPECT_TRUE(contains(r.log, "ExitProgram: 1\n")) << r.log;
    EXPECT_TRUE(contains(r.errors, "boom\n"));
    EXPECT_FALSE(contains(r.text, "Thanks"));
}

// A window that shows the text screen, on a virtual clock: Enter is typed
// at 5 s; or the user has asked the program to end (quit).
class text_window_host final : public window_host_base {
public:
    explicit text_window_host(bool quit) : quit_(quit) {}
    bool next_scancode(std::uint64_t now, std::uint8_t& code) override
    {
        if (now < 5'000'000'000u || typed_ == 2)
            return false;
        code = typed_++ == 0 ? 0x1C : 0x9C;
        return true;
    }
    bool quit_requested() const override { return quit_; }

private:
    bool quit_;
    int typed_ = 0;
};

// In a window, the screen the fatal message was written to closes with the
// program: the message stays on the text screen until a key, unless the
// user has asked the program to end. Headless the text screen holds it
// as the window's does (VURDA_TEXT_SCREEN keeps it), and nothing waits.
TEST(EntryTest, FatalMessageStaysOnTheWindowsTextScreenUntilAKey)
{
    const struct {
        const char* what;
        void (*fatal)();
        const char* shown;
    } ends[] = {
        {"graceful_exit", [] { graceful_exit("boom"); }, "boom"},
        {"fatal report", [] { FatalErrorMessageBox("UpdateKeyboard", "Record buffer overflow! %d", 7); },
         "UpdateKeyboard: Record buffer overflow! 7"},
        // Longer than a row: broken between words, never inside one.
        {"long message",
         [] {
             graceful_exit(
                 "Another copy of the game is running in the folder '/home/player/.local/share/vurda': "
                 "two copies there would lose each other's players, so this one does not start.");
         },
         "Another copy of the game is running in the folder\n"
         "'/home/player/.local/share/vurda': two copies there would lose each other's\n"
         "players, so this one does not start."},
    };
    for (const auto& end : ends) {
        static void (*fatal)() = nullptr;
        fatal = end.fatal;
        const auto setup = [] { dos_game.step = [] { fatal(); }; };
        for (const bool quit : {false, true}) {
            SCOPED_TRACE(std::string(end.what) + (quit ? ", quit asked" : ""));
            const run_result r =
                run_program(setup, EXIT_TEXT, [quit] { return std::make_shared<text_window_host>(quit); });
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(text_rows(r, end.shown), end.shown);
            EXPECT_FALSE(contains(r.text, "Thanks"));
            EXPECT_EQ(r.seconds, quit ? "0" : "5");
        }
        const run_result headless = run_program(setup, EXIT_TEXT);
        EXPECT_EQ(headless.status, 1);
        EXPECT_EQ(text_rows(headless, end.shown), end.shown) << headless.text;
        EXPECT_EQ(headless.seconds, "0");
    }
}

TEST(EntryTest, PlatformFatalReportGoesToLogAndScreen)
{
    const run_result r = run_program([] {
        dos_game.step = [] { FatalErrorMessageBox("UpdateKeyboard", "Record buffer overflow! %d", 7); };
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.log, "UpdateKeyboard: Record buffer overflow! 7\nExitProgram: 1\n")) << r.log;
    EXPECT_TRUE(contains(r.errors, "UpdateKeyboard: Record buffer overflow! 7\n")) << r.errors;
}

// A fatal report raised while the game shuts down after a quit that asked
// for the exit text: inside the quit's own shut-down it is a fatal end
// (its code, no exit text); inside the landing's it ends the program at
// once with its code.
TEST(EntryTest, FatalReportDuringAShutDownShowsNoExitText)
{
    static int failing_call;
    const struct {
        const char* what;
        int failing_call;
        const char* logged;
    } cases[] = {
        {"the quit's own shut-down", 1, "vurda_deinit: failed\nExitProgram: 1\n"},
        {"the landing's shut-down", 2, "vurda_deinit: failed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        failing_call = c.failing_call;
        const run_result r = run_program(
            [] {
                dos_game.step = [] { shutdown_exit(""); };
                dos_game.deinit = [] {
                    if (dos_game.deinit_calls == failing_call)
                        FatalErrorMessageBox("vurda_deinit", "failed");
                };
            },
            EXIT_TEXT);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.log, c.logged)) << r.log;
        EXPECT_EQ(r.calls, "1 2 1");
        EXPECT_FALSE(contains(r.text, "Thanks")) << r.text;
    }
}

// The log is written line by line: a run killed in a level (SIGKILL, no
// shut-down) leaves every line it had logged.
TEST(EntryTest, KilledRunLeavesWhatItLogged)
{
    const run_result r = run_program([] {
        dos_game.step = [] {
            std::printf("START LEVEL TEXT: world0\n");
            ::raise(SIGKILL);
        };
    });
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(contains(r.log, "CPU clock speed: ")) << r.log;
    EXPECT_TRUE(r.log.ends_with("START LEVEL TEXT: world0\n")) << r.log;
}

// A folder whose file system cannot lock: the game plays there, and its
// log says so first.
TEST(EntryTest, LogStartsWithAFolderThatCannotBeLocked)
{
    const run_result r = run_program([] {
        write_file("MARK.DAT", "");
        host_folder_hooks.lock = [](int, int) {
            errno = ENOLCK;
            return -1;
        };
        host_enter_data_folder("MARK.DAT", host_folder_use::alone);
        dos_game.step = [] { shutdown_exit(""); };
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.log.starts_with("The folder '")) << r.log;
    EXPECT_TRUE(contains(r.log.substr(0, r.log.find('\n')),
                         std::string("refuses a lock on vurda.lck (") + std::strerror(ENOLCK) + ")"))
        << r.log;
}

// A game stuck in a loop that never looks at a quit request (a stand-in
// frame step that spins, for the tests' wait at most: status 9) ends
// headless at a second SIGTERM a second after the first, its log kept to
// its last line.
TEST(EntryTest, SecondSigtermEndsAGameStuckHeadless)
{
    const auto headless_host = [] {
        host_headless_options options;
        options.end_on_interrupt = true;
        options.virtual_clock = true;
        return std::shared_ptr<host_backend>(host_create_headless(options));
    };
    const run_result r = run_program(
        [] {
            dos_game.step = [] {
                std::printf("stuck in a loop\n");
                ::raise(SIGTERM);
                std::thread([] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                    ::kill(::getpid(), SIGTERM);
                }).detach();
                for (const auto end =
                         std::chrono::steady_clock::now() + std::chrono::seconds(test_wait_seconds());
                     std::chrono::steady_clock::now() < end;) {
                }
                ::_exit(9);
            };
        },
        "", headless_host);
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_TRUE(r.log.ends_with("stuck in a loop\n")) << r.log;
    EXPECT_EQ(r.errors, "host: interrupted, the run ends\n");
}

TEST(EntryTest, FailedStartUp)
{
    const run_result r = run_program([] { dos_game.init = [](int, char**) { return 0; }; });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.calls, "1 1 0");
    // Printed after the log was closed: on the screen.
    EXPECT_TRUE(contains(r.screen, "vurda_init() failed!\n")) << r.screen;
    EXPECT_FALSE(contains(r.log, "vurda_init() failed!"));
}

TEST(EntryTest, LogThatCannotBeCreated)
{
    const run_result r = run_program([] { ::mkdir(LOG_FILE_NAME, 0777); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.calls, "0 0 0");
    EXPECT_TRUE(contains(r.screen, "Could not reopen stdout to file 'errfile.txt'!\n")) << r.screen;
}

TEST(EntryTest, ExitTextIsCutToTheScreen)
{
    std::string text;
    for (int line = 0; line < 30; ++line)
        text += std::string(line == 0 ? 100 : 3, char('A' + line % 26)) + '\0';
    const run_result r = run_program([] { dos_game.step = [] { shutdown_exit(""); }; }, text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(text_row(r, 0), std::string(80, 'A'));
    EXPECT_EQ(text_row(r, 1).substr(0, 4), "BBB ");
    EXPECT_EQ(text_row(r, 24).substr(0, 4), "YYY ");
}

TEST(EntryTest, ExitTextScrambleRoundTrip)
{
    std::vector<uint8_t> bytes(600);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13);
    std::vector<uint8_t> copy = bytes;
    exit_text_scramble(copy.data(), copy.size());
    EXPECT_NE(copy, bytes);
    exit_text_descramble(copy.data(), copy.size());
    EXPECT_EQ(copy, bytes);
}

TEST(EntryTest, ExitTextDescramblesByXorThenAddWithAKeyThatStepsEveryByte)
{
    // Mask 0xA5, key 0x3C stepping by 0x17: stored 0x00 reads
    // (0x00 ^ 0xA5) + 0x3C = 0xE1, where adding first would give 0x99; a
    // second 0x00 reads 0xF8 because the key has stepped to 0x53.
    std::vector<uint8_t> bytes{0x00, 0x00, 0xFF, 0x5A};
    exit_text_descramble(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xE1, 0xF8, 0xC4, 0x80}));
}

}  // namespace
