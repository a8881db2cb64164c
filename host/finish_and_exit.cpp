// The end of a program's process: the program's own file work for an end
// the host makes, then the host writes what the run leaves behind, then
// the process exits.
#include <cstdlib>

#include "host/host.h"

namespace {

void (*end_hook)() = nullptr;

}  // namespace

void host_set_end_hook(void (*hook)()) { end_hook = hook; }

void host_run_end_hook()
{
    // Once: the hook's own work may end in another of these ends.
    void (*hook)() = end_hook;
    end_hook = nullptr;
    if (hook)
        hook();
}

void host_finish_and_exit(host_backend& host, int status)
{
    host_run_end_hook();
    if (!host.finish() && status == 0)
        status = 1;
    std::exit(status);
}
