// Vantu: the 8-bit home-computer emulator. It takes no command line and
// runs the OS and RAM images of the current directory.
#include "emulator/emu_main.h"
#include "platform/pc/machine.h"

int main()
{
    int status = emu::emu_main();
    pc_machine_shutdown();
    return status;
}
