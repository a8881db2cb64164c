// The handler of Ctrl-C (SIGINT) and SIGTERM that both back ends share:
// the first signal noted, a repeat a second or more later noted or acted
// on at once; a noted repeat that the program never comes to act on (it
// is stuck) is acted on by the watch.
#include "host/interrupts.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>

#include "host/terminal_text.h"

namespace {

// A repeat this long after the first signal ends the run.
constexpr std::int64_t INTERRUPT_REPEAT_NS = 1'000'000'000;
// A noted repeat that the program has not acted on after this much
// processor time (a loop that never ends) or this much time (a call that
// never returns) finds the program stuck. A program that runs as it
// should comes to its host's pump within a frame.
constexpr std::int64_t STUCK_CPU_NS = 500'000'000;
constexpr std::int64_t STUCK_WALL_NS = 1'000'000'000;
// How often the watch looks, and the signal its timer sends.
constexpr long WATCH_PERIOD_NS = 50'000'000;
constexpr int WATCH_SIGNAL = SIGVTALRM;

volatile std::sig_atomic_t first_interrupt = 0;
volatile std::sig_atomic_t interrupt_repeated = 0;
std::atomic<std::int64_t> first_interrupt_ns{0};
std::atomic<host_interrupt_repeat> interrupt_repeat_mode{host_interrupt_repeat::noted};
std::atomic<pid_t> interrupt_catcher{0};

// The watch over a noted repeat: a timer of this process (timers do not
// pass to a fork's child), armed at the repeat, and where the repeat
// found the clocks.
timer_t watch_timer{};
std::atomic<pid_t> watch_owner{0};
std::atomic<std::int64_t> repeat_wall_ns{0};
std::atomic<std::int64_t> repeat_cpu_ns{0};
// The program acts on the repeat itself: the watch has stopped.
volatile std::sig_atomic_t repeat_taken = 0;
static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
                  std::atomic<host_interrupt_repeat>::is_always_lock_free,
              "read in a signal handler");

// Safe in a signal handler.
std::int64_t clock_ns(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t interrupt_clock_ns() { return clock_ns(CLOCK_MONOTONIC); }

// Sets the watch's timer going (every WATCH_PERIOD_NS) or stops it (0).
// Safe in a signal handler.
void watch_every(long period_ns)
{
    if (watch_owner != ::getpid())
        return;
    itimerspec period{};
    period.it_value.tv_nsec = period.it_interval.tv_nsec = period_ns;
    ::timer_settime(watch_timer, 0, &period, nullptr);
}

// The end at a repeat in a window or a terminal, or of a program stuck
// at a noted one: system calls only.
[[noreturn]] void end_at_interrupt(int status)
{
    const char* line = HOST_INTERRUPT_LINE;
    std::size_t size = sizeof HOST_INTERRUPT_LINE - 1;
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, line, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        line += n, size -= static_cast<std::size_t>(n);
    }
    host_terminal_give_back_now();
    ::_exit(status);
}

void on_interrupt(int number)
{
    const int saved_errno = errno;
    if (::getpid() != interrupt_catcher) {
        // A copy of the program (a box's own process, before it has set
        // its own handling) ends as the signal ends a process.
        ::signal(number, SIG_DFL);
        ::raise(number);
        errno = saved_errno;
        return;
    }
    const std::int64_t now = interrupt_clock_ns();
    if (first_interrupt == 0) {
        first_interrupt_ns = now;
        first_interrupt = number;
    } else if (now - first_interrupt_ns >= INTERRUPT_REPEAT_NS) {
        if (interrupt_repeat_mode == host_interrupt_repeat::ends_now)
            end_at_interrupt(1);
        if (interrupt_repeated == 0) {
            repeat_wall_ns = now;
            repeat_cpu_ns = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
            watch_every(WATCH_PERIOD_NS);
        }
        interrupt_repeated = 1;
    }
    errno = saved_errno;
}

// The watch's look: a program that has not acted on the repeat in time
// is stuck, and ends as a window's program does (the status a headless
// run's second signal gives).
void on_watch(int)
{
    const int saved_errno = errno;
    if (repeat_taken == 0 && (clock_ns(CLOCK_PROCESS_CPUTIME_ID) - repeat_cpu_ns >= STUCK_CPU_NS ||
                              interrupt_clock_ns() - repeat_wall_ns >= STUCK_WALL_NS))
        end_at_interrupt(128 + first_interrupt);
    errno = saved_errno;
}

// The watch's timer and its handler, once in each process that notes
// repeats.
void make_watch()
{
    if (watch_owner == ::getpid())
        return;
    struct sigaction action {};
    action.sa_handler = &on_watch;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(WATCH_SIGNAL, &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = WATCH_SIGNAL;
    // Without a timer the repeat waits for the program, as before.
    if (::timer_create(CLOCK_MONOTONIC, &event, &watch_timer) == 0)
        watch_owner = ::getpid();
}

}  // namespace

void host_catch_interrupts(host_interrupt_repeat repeat, bool keep_ignored)
{
    interrupt_repeat_mode = repeat;
    interrupt_catcher = ::getpid();
    if (repeat == host_interrupt_repeat::noted)
        make_watch();
    struct sigaction action {};
    action.sa_handler = &on_interrupt;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a SIGINT and a SIGTERM are never counted at once.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGINT, SIGTERM}) {
        struct sigaction before {};
        if (keep_ignored && ::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
}

int host_interrupt_signal() { return first_interrupt; }

bool host_interrupt_repeated() { return interrupt_repeated != 0; }

void host_interrupt_repeat_taken()
{
    repeat_taken = 1;
    watch_every(0);
}
