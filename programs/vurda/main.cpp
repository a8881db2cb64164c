// vurda: the DOS game over the PC model, in a window or headless. It
// starts in the directory that holds its data (vurda.cfg, main.wpr, the
// world list and the worlds' archives).
#include "platform/dos/entry.h"
#include "platform/pc/machine.h"

int main(int argc, char** argv)
{
    const int status = dos_main(argc, argv);
    pc_machine_shutdown();
    return status;
}
