// Ctrl-C (SIGINT) and SIGTERM as both back ends take them: the first asks
// the program to quit as its user would; one that comes a second or more
// after it ends the program at once.
#pragma once

// What a back end does with a signal that comes a second or more after
// the first (signals sent together, as `timeout` sends them to a program
// and its group, count as one).
enum class host_interrupt_repeat {
    // Only noted (host_interrupt_repeated): the back end ends the run at
    // its next pump, writing what the run leaves behind (headless). A
    // program that does not come there (stuck in a loop or a call that
    // never returns) is ended as with ends_now, with the status
    // 128 + the first signal, once it has spent half a second of
    // processor time or a second has passed since the repeat.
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

// Takes SIGINT and SIGTERM from here on, noting the first; called again,
// it changes what the repeat does. With `keep_ignored`, a signal the
// program was started with ignored (SIGINT in a background job) stays
// ignored, as a program started so expects.
void host_catch_interrupts(host_interrupt_repeat repeat, bool keep_ignored);

// The first signal that came (SIGINT or SIGTERM), 0 before any.
int host_interrupt_signal();
// A signal came a second or more after the first.
bool host_interrupt_repeated();
// The back end acts on a noted repeat itself: the watch over a stuck
// program stops, so that it does not cut short what the end writes.
void host_interrupt_repeat_taken();
