// The handler of Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP) that
// both back ends share: the first signal noted, a repeat a second or more
// later noted or acted on at once; a noted repeat that the program never
// comes to act on (it is stuck) is acted on by the watch.
#include "host/interrupts.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "host/terminal_text.h"

host_interrupts_record host_interrupts;

namespace {

static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
                  std::atomic<host_interrupt_repeat>::is_always_lock_free,
              "read in a signal handler");

// How often the watch looks, and the signal its timer sends.
constexpr long WATCH_PERIOD_NS = 50'000'000;
constexpr int WATCH_SIGNAL = SIGVTALRM;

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
    if (host_interrupts.watch_owner != ::getpid())
        return;
    itimerspec period{};
    period.it_value.tv_nsec = period.it_interval.tv_nsec = period_ns;
    ::timer_settime(host_interrupts.watch_timer, 0, &period, nullptr);
}

// The end at a repeat in a window or a terminal, or of a program stuck
// at a noted one: system calls only. Standard error may be a terminal
// that has hung up: the line is then lost, and the end goes on.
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
    host_interrupts_record& r = host_interrupts;
    if (::getpid() != r.catcher) {
        // A copy of the program (a box's own process, before it has set
        // its own handling) ends as the signal ends a process.
        ::signal(number, SIG_DFL);
        ::raise(number);
        errno = saved_errno;
        return;
    }
    const std::int64_t now = interrupt_clock_ns();
    if (r.first_signal == 0) {
        r.first_ns = now;
        r.first_signal = number;
    } else if (host_interrupt_is_repeat(now - r.first_ns)) {
        if (r.repeat_mode == host_interrupt_repeat::ends_now)
            end_at_interrupt(1);
        if (r.repeated == 0) {
            r.repeat_wall_ns = now;
            r.repeat_cpu_ns = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
            watch_every(WATCH_PERIOD_NS);
        }
        r.repeated = 1;
    }
    errno = saved_errno;
}

// The watch's look: a program that has not acted on the repeat in time
// is stuck, and ends as a window's program does (the status a headless
// run's second signal gives).
void on_watch(int)
{
    const int saved_errno = errno;
    const host_interrupts_record& r = host_interrupts;
    if (r.repeat_taken == 0 && host_interrupt_stuck(clock_ns(CLOCK_PROCESS_CPUTIME_ID) - r.repeat_cpu_ns,
                                                    interrupt_clock_ns() - r.repeat_wall_ns))
        end_at_interrupt(128 + r.first_signal);
    errno = saved_errno;
}

// The watch's timer and its handler, once in each process that notes
// repeats. Without a timer, a noted repeat waits for the program to act
// on it.
void make_watch()
{
    host_interrupts_record& r = host_interrupts;
    if (r.watch_owner == ::getpid())
        return;
    struct sigaction action {};
    action.sa_handler = &on_watch;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(WATCH_SIGNAL, &action, r.watch_taken ? nullptr : &r.watch_before);
    r.watch_taken = true;
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = WATCH_SIGNAL;
    if (::timer_create(CLOCK_MONOTONIC, &event, &r.watch_timer) == 0)
        r.watch_owner = ::getpid();
}

}  // namespace

bool host_interrupt_is_repeat(std::int64_t since_first_ns)
{
    return since_first_ns >= HOST_INTERRUPT_REPEAT_NS;
}

bool host_interrupt_stuck(std::int64_t cpu_ns, std::int64_t wall_ns)
{
    return cpu_ns >= HOST_STUCK_CPU_NS || wall_ns >= HOST_STUCK_WALL_NS;
}

void host_catch_interrupts(host_interrupt_repeat repeat, bool keep_ignored)
{
    host_interrupts_record& r = host_interrupts;
    r.repeat_mode = repeat;
    r.catcher = ::getpid();
    if (repeat == host_interrupt_repeat::noted)
        make_watch();
    struct sigaction action {};
    action.sa_handler = &on_interrupt;
    sigemptyset(&action.sa_mask);
    // One handler at a time: two of these signals are never counted at once.
    for (const int number : HOST_INTERRUPT_SIGNALS)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(HOST_INTERRUPT_SIGNALS); ++i) {
        const int number = HOST_INTERRUPT_SIGNALS[i];
        struct sigaction before {};
        ::sigaction(number, nullptr, &before);
        if (!r.taken)
            r.before[i] = before;
        if (before.sa_handler == SIG_IGN && (keep_ignored || number == SIGHUP))
            continue;
        ::sigaction(number, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, r.taken ? nullptr : &r.pipe_before);
    r.taken = true;
}

int host_interrupt_signal() { return host_interrupts.first_signal; }

bool host_interrupt_repeated() { return host_interrupts.repeated != 0; }

void host_interrupt_repeat_taken()
{
    host_interrupts.repeat_taken = 1;
    watch_every(0);
}

void host_interrupts_reset()
{
    host_interrupts_record& r = host_interrupts;
    if (r.taken) {
        for (std::size_t i = 0; i < std::size(HOST_INTERRUPT_SIGNALS); ++i)
            ::sigaction(HOST_INTERRUPT_SIGNALS[i], &r.before[i], nullptr);
        ::sigaction(SIGPIPE, &r.pipe_before, nullptr);
    }
    if (r.watch_owner == ::getpid())
        ::timer_delete(r.watch_timer);
    if (r.watch_taken)
        ::sigaction(WATCH_SIGNAL, &r.watch_before, nullptr);
    // Its atomics cannot be assigned a whole record: it is made anew.
    std::destroy_at(&r);
    std::construct_at(&r);
}
