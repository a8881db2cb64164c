// WinMain: the message loop and its game steps, the pause while another
// application has the focus, the quit, the fatal ends and their boxes,
// the exit text and the serial switch. Each run happens in a child
// process, as a program run would.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdarg>
#include <string>

#include "core/exit.h"
#include "platform/common/error_report.h"
#include "platform/common/exit_text.h"
#include "platform/common/game_links.h"
#include "platform/common/keyboard.h"
#include "platform/common/timer.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_platform.h"
#include "platform/win32/counter.h"
#include "platform/win32/desktop.h"
#include "platform/win32/system.h"
#include "tests/support/stand_in/dos_deps/dos_deps.h"
#include "tests/win/win_fixture.h"

namespace {

struct run_result {
    int status;
    std::string log;     // errfile.txt
    std::string screen;  // what reached standard output outside the log
    std::string report;  // what the child noted
    std::string serial;
};

// Notes of the child, one per line, written to report.out at its end.
std::string notes;

void note(const std::string& line) { notes += line + "\n"; }

std::string boxes()
{
    std::string text;
    for (const auto& box : win32_message_boxes())
        text += "box [" + box.caption + "] " + box.text + "\n";
    return text;
}

// Runs WinMain with the command line in a child; `setup` installs the
// game's behaviour.
run_result run_program(const char* command_line, const std::function<void()>& setup,
                       const std::string& exit_text = "")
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
        win_options options;
        options.create_window = false;
        options.serial_path = "serial.out";
        options.end_on_interrupt = true;
        start_windows(options);
        notes.clear();
        setup();
        const int status = WinMain(nullptr, nullptr, command_line, 0);
        note("steps " + std::to_string(dos_game.step_calls) + " deinit " +
             std::to_string(dos_game.deinit_calls));
        write_file("report.out", notes + boxes());
        return status;
    });
    result.log = read_file("errfile.txt");
    result.screen = read_file("screen.out");
    result.report = read_file("report.out");
    result.serial = read_file("serial.out");
    return result;
}

void close_window_at_step(int step)
{
    dos_game.step = [step] {
        if (dos_game.step_calls == step)
            win32_post_message(platform_win.main_window, MSG_CLOSE, 0, 0);
    };
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(Entry, StepsRunUntilTheWindowCloses)
{
    const run_result r = run_program("-x level1", [] { close_window_at_step(3); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.report, "steps 3 deinit 1\n");
    EXPECT_EQ(r.log, "Command line parameters:\n1. '-x'\n2. 'level1'\nentering event loop\n"
                     "WM_DESTROY\nexit from event loop\n");
    EXPECT_EQ(r.serial, "");
}

TEST(Entry, TheStartGetsTheProgramPathAndTheWords)
{
    const run_result r = run_program("a b", [] {
        dos_game.init = [](int argc, char** argv) {
            std::string args;
            for (int i = 0; i < argc; ++i)
                args += std::string(argv[i]) + ";";
            note(args);
            return 1;
        };
        close_window_at_step(1);
    });
    EXPECT_TRUE(contains(r.report, ".\\VURDA.EXE;a;b;\n")) << r.report;
}

TEST(Entry, LosingTheFocusPausesTheGame)
{
    static int idle_steps;
    idle_steps = 0;
    const run_result r = run_program("", [] {
        platform_game.stop_sounds = [] {
            note("stop sounds, title " + win32_get_window_text(platform_win.main_window));
        };
        dos_game.step = [] {
            if (dos_game.step_calls == 2) {
                win32_set_focus(false);
            } else if (dos_game.step_calls == 3) {
                note("title " + win32_get_window_text(platform_win.main_window));
                win32_post_message(platform_win.main_window, MSG_CLOSE, 0, 0);
            }
        };
        win32_on_idle([] {
            // While paused no step runs; the cursor shows.
            if (++idle_steps == 5) {
                note("paused steps " + std::to_string(dos_game.step_calls) + " cursor " +
                     std::to_string(win32_show_cursor(false) + 1));
                win32_show_cursor(true);
                win32_set_focus(true);
            }
        });
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.report, "stop sounds, title (Paused) Zandaroth\npaused steps 2 cursor 0\n"
                        "title Zandaroth\nsteps 3 deinit 1\n");
}

// A screen that waits inside one game step (a menu, a question, a movie)
// reads the keyboard at each pass. The focus goes before its third pass:
// the whole game waits there, paused as between frames (the title, the
// sounds, the cursor; no pass), without the keyboard's retries, until
// the focus comes back, or until a signal, which ends the game at once
// with its own quit.
TEST(Entry, AScreenInsideAStepPausesWhileAnotherApplicationIsActive)
{
    static int idle_steps;
    static void (*at_third_idle_step)();
    const struct {
        const char* name;
        void (*act)();
        const char* report;
    } cases[] = {
        {"the focus comes back", [] { win32_set_focus(true); },
         "pass 1, Zandaroth\npass 2, Zandaroth\nstop sounds, title (Paused) Zandaroth\n"
         "paused: passes 2, cursor 0, title (Paused) Zandaroth\n"
         "pass 3, Zandaroth\npass 4, Zandaroth\nidle steps 3\nsteps 1 deinit 1\n"},
        {"SIGTERM", [] { std::raise(SIGTERM); },
         "pass 1, Zandaroth\npass 2, Zandaroth\nstop sounds, title (Paused) Zandaroth\n"
         "paused: passes 2, cursor 0, title (Paused) Zandaroth\nidle steps 3\nidle steps 3\n"
         "steps 1 deinit 2\n"},
    };
    for (const auto& c : cases) {
        idle_steps = 0;
        at_third_idle_step = c.act;
        const run_result r = run_program("", [] {
            static int passes;
            passes = 0;
            dos_game.init = [](int, char**) {
                InitKeyboard();
                return 1;
            };
            dos_game.deinit = [] {
                note("idle steps " + std::to_string(idle_steps));
                DeinitKeyboard();
            };
            platform_game.stop_sounds = [] {
                note("stop sounds, title " + win32_get_window_text(platform_win.main_window));
            };
            dos_game.step = [] {
                if (dos_game.step_calls > 1)
                    return;
                for (int pass = 1; pass <= 4; ++pass) {
                    if (pass == 3)
                        win32_set_focus(false);
                    UpdateKeyboard();
                    passes = pass;
                    note("pass " + std::to_string(pass) + ", " + win32_get_window_text(platform_win.main_window));
                }
                win32_post_message(platform_win.main_window, MSG_CLOSE, 0, 0);
            };
            win32_on_idle([] {
                if (++idle_steps != 3)
                    return;
                note("paused: passes " + std::to_string(passes) + ", cursor " +
                     std::to_string(win32_show_cursor(false) + 1) + ", title " +
                     win32_get_window_text(platform_win.main_window));
                win32_show_cursor(true);
                at_third_idle_step();
            });
        });
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.report, c.report) << c.name;
        EXPECT_FALSE(contains(r.log, "Failed")) << c.name << "\n" << r.log;
    }
}

// The time the game waits paused is no frame time, whether the pause
// comes between two frames (the message loop) or inside one (a screen
// that reads the keyboard): the frame after it counts only what passed
// since. The counter moves a tick a read, a minute while the game is
// paused, and a quarter second in the frame after.
TEST(Entry, TheTimePausedIsNoFrameTime)
{
    static bool read_keys_while_away;
    const struct {
        const char* name;
        bool read_keys_while_away;
    } cases[] = {
        {"between frames", false},
        {"inside a step", true},
    };
    for (const auto& c : cases) {
        read_keys_while_away = c.read_keys_while_away;
        const run_result r = run_program("", [] {
            win32_counter_fake(true, 0, 1);
            dos_game.init = [](int, char**) {
                timer_init();
                InitKeyboard();
                return 1;
            };
            dos_game.deinit = [] { DeinitKeyboard(); };
            dos_game.step = [] {
                if (dos_game.step_calls == 1) {
                    timer_frame_delta();
                    win32_set_focus(false);
                    if (read_keys_while_away)
                        UpdateKeyboard();
                } else {
                    win32_counter_advance(WIN32_COUNTER_RATE / 4);
                    char line[32];
                    std::snprintf(line, sizeof line, "frame %.2f s", double(timer_frame_delta()));
                    note(line);
                    win32_post_message(platform_win.main_window, MSG_CLOSE, 0, 0);
                }
            };
            win32_on_idle([] {
                win32_counter_advance(60 * WIN32_COUNTER_RATE);
                win32_set_focus(true);
            });
        });
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.report, "frame 0.25 s\nsteps 2 deinit 1\n") << c.name;
    }
}

TEST(Entry, AltAloneNeverOpensTheSystemMenu)
{
    const run_result r = run_program("", [] {
        dos_game.step = [] {
            if (dos_game.step_calls == 1) {
                const uint8_t alt_tap[] = {0x38, 0xB8, 0x44, 0xC4};  // Alt, then F10
                win32_feed_scancodes(alt_tap);
            } else if (dos_game.step_calls == 5) {
                note("menus " + std::to_string(win32_system_menu_openings()));
                win32_post_message(platform_win.main_window, MSG_CLOSE, 0, 0);
            }
        };
    });
    EXPECT_TRUE(contains(r.report, "menus 0\n")) << r.report;
}

TEST(Entry, FatalErrorMinimisesAndShowsABoxCaptionedWithThePlace)
{
    const run_result r = run_program("", [] {
        dos_game.step = [] {
            note(std::string("minimised ") + (win32_window_minimised(platform_win.main_window) ? "1" : "0"));
            FatalErrorMessageBox("load_room", "Room %d is bad", 5);
        };
        dos_game.deinit = [] {
            note(std::string("minimised ") + (win32_window_minimised(platform_win.main_window) ? "1" : "0"));
        };
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.report, "minimised 0\nminimised 1\nsteps 1 deinit 1\nbox [load_room] Room 5 is bad\n");
    EXPECT_TRUE(contains(r.log, "load_room: Room 5 is bad\nExitProgram: 1\n")) << r.log;
}

// A file's fault: its words cut to 255 bytes, the place whole after them.
TEST(Entry, FatalErrorOfAFileShowsItsPlaceWhole)
{
    const run_result r = run_program("", [] {
        dos_game.step = [] {
            FatalErrorMessageBoxAt("PlaybackStartFrame", std::string(300, 'm'), "file DEMO.REC byte 116");
        };
    });
    const std::string shown = std::string(FATAL_TEXT_LIMIT, 'm') + "\nfile DEMO.REC byte 116";
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.report, "box [PlaybackStartFrame] " + shown + "\n")) << r.report;
    EXPECT_TRUE(contains(r.log, "PlaybackStartFrame: " + shown + "\nExitProgram: 1\n")) << r.log;
}

TEST(Entry, GracefulExitShowsItsBoxAndReachesTheSerialChannel)
{
    const run_result r = run_program("-ds", [] {
        exit_game.shutdown = [] {};
        dos_game.step = [] { graceful_exit("bad data"); };
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.report, "box [graceful_exit: ] bad data\n")) << r.report;
    EXPECT_EQ(r.serial, "winvurda_init\n\rWindowProc: WM_ACTIVATEAPP 1\n\r"
                        "graceful_exit: bad data\n\rErrorMessageBox: bad data\n\r"
                        "winvurda_deinit\n\r");
    EXPECT_TRUE(contains(r.log, "serial debugging messages enabled\n"));
}

TEST(Entry, TheSerialSwitchIsCaseSensitive)
{
    const run_result r = run_program("-DS", [] { close_window_at_step(1); });
    EXPECT_EQ(r.serial, "");
    EXPECT_FALSE(contains(r.log, "serial debugging"));
}

TEST(Entry, QuitWithAnEmptyMessageShowsTheExitText)
{
    const run_result r = run_program(
        "-ds",
        [] {
            exit_game.shutdown = [] {};
            dos_game.step = [] { shutdown_exit(""); };
        },
        std::string("Thanks for playing") + '\0' + "Bye" + '\0');
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.serial, "WM_ACTIVATEAPP 1\n\rexit: \n\rwinvurda_deinit\n\r")) << r.serial;
    EXPECT_TRUE(contains(r.report, "box [Zandaroth] Thanks for playing\nBye\n\n")) << r.report;
    // The box's window ends after the shut-down: its trace line still goes
    // to the log, and nothing to the screen.
    EXPECT_TRUE(contains(r.log, "ExitProgram: 1\n")) << r.log;
    EXPECT_TRUE(contains(r.log, "\nWM_DESTROY\n")) << r.log;
    EXPECT_EQ(r.screen, "");
}

// The serial channel's file cannot take the quit's own trace line (a full
// disk): the write's fatal box ends the program with status 1, and no
// exit text follows, though the quit had asked for it.
TEST(Entry, AFailedTraceWriteInsideTheQuitShowsNoExitText)
{
    const run_result r = run_program(
        "-ds",
        [] {
            exit_game.shutdown = [] {};
            dos_game.step = [] {
                win32_fail_call("win32_write_file", WIN32_ERROR_WRITE_FAULT);
                shutdown_exit("");
            };
        },
        std::string("Thanks for playing") + '\0');
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.report, "box [debug_string] WriteFile Failed (1D)\n")) << r.report;
    EXPECT_FALSE(contains(r.report, "[Zandaroth]")) << r.report;
    EXPECT_TRUE(contains(r.log, "debug_string: WriteFile Failed (1D)\nExitProgram: 1\n")) << r.log;
    EXPECT_EQ(r.serial, "winvurda_init\n\rWindowProc: WM_ACTIVATEAPP 1\n\r");
}

TEST(Entry, FailedStartEndsWithABox)
{
    const run_result r = run_program("", [] { dos_game.init = [](int, char**) { return 0; }; });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.report, "box [WinMain] vurda_init() Failed!\n")) << r.report;
}

TEST(Entry, SecondExitDuringTheShutDownEndsAtOnce)
{
    const run_result r = run_program("", [] {
        dos_game.step = [] { ExitProgram(1); };
        dos_game.deinit = [] { ExitProgram(3); };
    });
    EXPECT_EQ(r.status, 3);
}

}  // namespace
