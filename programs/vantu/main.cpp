// Vantu: the 8-bit home-computer emulator. It takes no command line and
// runs the OS and RAM images of the current directory.
#include "emulator/emu_main.h"
#include "platform/pc/machine.h"

int main()
{
    int status = emu::emu_main();
    // A screenshot or sound file that could not be written fails the run.
    if (!pc_machine_shutdown() && status == 0) status = 1;
    return status;
}
