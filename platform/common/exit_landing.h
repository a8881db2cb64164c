// The one exit path of both game programs. ExitProgram (core/exit.h)
// unwinds the frame step by throwing platform_exit_landing; the program's
// main catches it and lands here: the game shuts down and the exit text
// is shown. Each platform layer brings its own shut-down and exit text.
#pragma once

// Thrown by ExitProgram; caught only by the program's exit point.
struct platform_exit_landing {
    int code;  // the code ExitProgram was given
};

// What a landing does in the layer's own way.
struct platform_exit_steps {
    void (*shut_down)();       // the game's deinit and the layer's own (DOS: closes the log)
    void (*show_exit_text)();  // "exitmsg.bin", when the game asked for it
    // Otherwise, where the layer shows the message the program ended with
    // only now (null: it was shown at the end itself).
    void (*show_end_message)() = nullptr;
};

// A code of 0 arrives as 1: the exit point tells a landing by a non-zero value.
int exit_arrived_code(int code);

// After ExitProgram: "ExitProgram: n" in the log, the shut-down and the
// exit text (or the end's message). The exit text follows only the normal
// quit (code 0): a landing with any other code is a fatal end, and clears
// the exit-text flag whoever set it. A second ExitProgram during this ends
// the program at once with its code. Returns the process status: 0 after
// a normal quit, the code of a fatal end.
int exit_land(int code, const platform_exit_steps& steps);

// Flushes standard output (the log) and standard error.
void exit_flush_output();
