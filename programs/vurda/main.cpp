// vurda: the DOS game over the PC model, in a window or headless. It
// starts in the directory that holds its data (vurda.cfg, main.wpr, the
// world list and the worlds' archives).
#include "platform/dos/entry.h"
#include "platform/pc/machine.h"

int main(int argc, char** argv)
{
    int status = dos_main(argc, argv);
    // A screenshot that could not be written fails the run.
    if (!pc_machine_shutdown() && status == 0)
        status = 1;
    return status;
}
