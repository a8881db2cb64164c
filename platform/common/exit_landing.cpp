// Landing an exit: the code printed, the game shut down and the exit text
// (or the end's message) shown; an exit during the shut-down ends the
// program with its own code.
#include "platform/common/exit_landing.h"

#include <cstdio>

#include "core/exit.h"
#include "platform/common/log_file.h"

int exit_arrived_code(int code) { return code == 0 ? 1 : code; }

void exit_flush_output()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

int exit_land(int code, const platform_exit_steps& steps)
{
    std::printf("ExitProgram: %i\n", exit_arrived_code(code));
    exit_flush_output();
    // Only the normal quit lands with 0. Every fatal end (graceful_exit, a
    // fatal report, even one raised inside the quit's own shut-down after
    // the quit asked for the exit text) shows no exit text.
    if (code != 0)
        exit_status.exit_screen_flag = 0;
    try {
        steps.shut_down();
        if (exit_status.exit_screen_flag)
            steps.show_exit_text();
        else if (steps.show_end_message)
            steps.show_end_message();
    } catch (const platform_exit_landing& second) {
        log_file_close();
        return exit_arrived_code(second.code);
    }
    // A normal quit ends with 0, a fatal end with its code.
    return code;
}
