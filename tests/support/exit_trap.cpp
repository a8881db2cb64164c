/*
 * Makes program exits throw while a trap lives, clearing the guard at both ends; a null message
 * becomes empty.
 */
#include "tests/support/exit_trap.h"

#include "core/exit.h"

namespace {

void throw_exit(int code, const char* message) { throw trapped_exit{code, message ? message : ""}; }

}  // namespace

exit_trap::exit_trap()
{
    exit_reset_guard();
    exit_set_hook(throw_exit);
}

exit_trap::~exit_trap()
{
    exit_set_hook(nullptr);
    exit_reset_guard();
}
