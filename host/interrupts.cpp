// The handler of Ctrl-C (SIGINT) and SIGTERM that both back ends share:
// the first signal noted, a repeat a second or more later noted or acted
// on at once.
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

volatile std::sig_atomic_t first_interrupt = 0;
volatile std::sig_atomic_t interrupt_repeated = 0;
std::atomic<std::int64_t> first_interrupt_ns{0};
std::atomic<host_interrupt_repeat> interrupt_repeat_mode{host_interrupt_repeat::noted};
std::atomic<pid_t> interrupt_catcher{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
                  std::atomic<host_interrupt_repeat>::is_always_lock_free,
              "read in a signal handler");

std::int64_t interrupt_clock_ns()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The end at a repeat in a window or a terminal: system calls only.
[[noreturn]] void end_at_interrupt()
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
    ::_exit(1);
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
        interrupt_repeated = 1;
        if (interrupt_repeat_mode == host_interrupt_repeat::ends_now)
            end_at_interrupt();
    }
    errno = saved_errno;
}

}  // namespace

void host_catch_interrupts(host_interrupt_repeat repeat, bool keep_ignored)
{
    interrupt_repeat_mode = repeat;
    interrupt_catcher = ::getpid();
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
