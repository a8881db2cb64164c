// The end of a program's process: the host writes what the run leaves
// behind, then the process exits.
#include <cstdlib>

#include "host/host.h"

void host_finish_and_exit(host_backend& host, int status)
{
    if (!host.finish() && status == 0)
        status = 1;
    std::exit(status);
}
