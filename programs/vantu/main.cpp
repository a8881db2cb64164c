// Vantu: the 8-bit home-computer emulator. It takes no command line and
// runs the OS and RAM images of the current directory; when the current
// directory has none, it runs in the per-user folder over the installed
// data (host_enter_data_folder).
#include <stdlib.h>

#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "host/data_folder.h"
#include "host/host.h"
#include "platform/pc/end_screen.h"
#include "platform/pc/machine.h"

int main()
{
    // The PC's card, as its start-up files announce it to DOS programs
    // (a BLASTER the user set wins).
    ::setenv("BLASTER", "A220 I5 D1", 0);
    // The machine and its host start here, so that the paths the
    // environment gives are taken from the folder vantu was started in.
    // The monitor's text screen is the PC's: in a window it is drawn and
    // typed there, not in a terminal that a desktop start does not have.
    pc_host().show_text_in_window(true);
    if (const host_folder_entry folder = host_enter_data_folder(emu::OS_IMAGE_FILE); !folder.entered()) {
        // Said where the user looks: a desktop start has no terminal.
        pc_end_screen_show(folder.message);
        pc_machine_shutdown();
        return 1;
    }
    int status = emu::emu_main();
    // A screenshot or sound file that could not be written fails the run.
    if (!pc_machine_shutdown() && status == 0)
        status = 1;
    return status;
}
