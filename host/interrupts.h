// Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP: the terminal that
// started the program closed) as both back ends take them: the first asks
// the program to quit as its user would; one that comes a second or more
// after it ends the program at once.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <iterator>

// What a back end does with a signal that comes a second or more after
// the first (signals sent together, as `timeout` sends them to a program
// and its group or a closed terminal to its shell and its jobs, count as
// one).
enum class host_interrupt_repeat {
    // Only noted (host_interrupt_repeated): the back end ends the run at
    // its next pump, writing what the run leaves behind (headless). A
    // program that does not come there (stuck in a loop or a call that
    // never returns) is ended as with ends_now, with the status
    // 128 + the first signal, once host_interrupt_stuck finds it stuck.
    noted,
    // Ends the program in the signal handler, whatever it is stuck in (a
    // present that never returns, a box): HOST_INTERRUPT_LINE on standard
    // error, the terminal given back, status 1. Only work that is safe in
    // a signal handler: the program's buffers are not written (its log is
    // written line by line), its exit handlers do not run, a box's own
    // process ends with the program (it is bound to it).
    ends_now,
};

// The line the end at the second signal writes on standard error.
constexpr char HOST_INTERRUPT_LINE[] = "host: interrupted, the run ends\n";

// A noted repeat that the program has not acted on after this much
// processor time (a loop that never ends) or this much time (a call that
// never returns) finds the program stuck. A program that runs as it
// should comes to its host's pump within a frame.
constexpr std::int64_t HOST_STUCK_CPU_NS = 500'000'000;
constexpr std::int64_t HOST_STUCK_WALL_NS = 1'000'000'000;
// Whether a program that has spent `cpu_ns` of processor time and
// `wall_ns` of time since a noted repeat without acting on it is stuck.
// Safe in a signal handler.
bool host_interrupt_stuck(std::int64_t cpu_ns, std::int64_t wall_ns);

// A signal this long or longer after the first is a repeat; sooner, it
// is the same request again.
constexpr std::int64_t HOST_INTERRUPT_REPEAT_NS = 1'000'000'000;
// Whether a signal `since_first_ns` after the first is a repeat. Safe in
// a signal handler.
bool host_interrupt_is_repeat(std::int64_t since_first_ns);

// Takes SIGINT, SIGTERM and SIGHUP from here on, noting the first; called
// again, it changes what the repeat does. A hang-up the program was
// started with ignored (by `nohup`) stays ignored; with `keep_ignored`, so
// do SIGINT and SIGTERM (SIGINT in a background job), as a program
// started so expects. While the text screen holds the terminal, the
// hang-up is its own (host/terminal_text.h), and asks the same.
// SIGPIPE is ignored: a write to a pipe whose reader has gone (standard
// error to an ssh session that ended) fails, and the program goes on to
// its own end, its files written.
void host_catch_interrupts(host_interrupt_repeat repeat, bool keep_ignored);

// The first signal that came (SIGINT, SIGTERM or SIGHUP), 0 before any.
int host_interrupt_signal();
// A signal came a second or more after the first.
bool host_interrupt_repeated();
// The back end acts on a noted repeat itself: the watch over a stuck
// program stops, so that it does not cut short what the end writes.
void host_interrupt_repeat_taken();

// The signals host_catch_interrupts takes.
constexpr int HOST_INTERRUPT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The interrupts' state in this process: one record, one reset. The
// signal handlers read and write it: its fields are lock-free atomics or
// sig_atomic_t, and the rest is set before the handlers can run.
struct host_interrupts_record {
    // The first signal and when it came (CLOCK_MONOTONIC); a repeat came.
    volatile std::sig_atomic_t first_signal = 0;
    std::atomic<std::int64_t> first_ns{0};
    volatile std::sig_atomic_t repeated = 0;
    std::atomic<host_interrupt_repeat> repeat_mode{host_interrupt_repeat::noted};
    // The process that took the signals (a fork's copy is another).
    std::atomic<pid_t> catcher{0};
    // The signals' handlers before they were taken; `taken` once saved.
    bool taken = false;
    struct sigaction before[std::size(HOST_INTERRUPT_SIGNALS)]{};
    struct sigaction pipe_before {};

    // The watch over a noted repeat: a timer of this process (timers do
    // not pass to a fork's child), armed at the repeat, and where the
    // repeat found the clocks.
    timer_t watch_timer{};
    std::atomic<pid_t> watch_owner{0};
    bool watch_taken = false;  // the timer's signal: its handler before, saved
    struct sigaction watch_before {};
    std::atomic<std::int64_t> repeat_wall_ns{0};
    std::atomic<std::int64_t> repeat_cpu_ns{0};
    // The program acts on the repeat itself: the watch has stopped.
    volatile std::sig_atomic_t repeat_taken = 0;
};
extern host_interrupts_record host_interrupts;
// Gives the signals back to the handlers they had before, stops the
// watch and forgets what came.
void host_interrupts_reset();
