// vconfig: the setup program. It runs on the PC layer's machine; its
// text screen shows in the terminal it was started from (keys come from
// there too), or headless with a key script (VURDA_HEADLESS=1,
// VURDA_KEYS), as every program of the project.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/data_folder.h"
#include "host/host.h"
#include "kits/sound/output.h"
#include "platform/pc/machine.h"
#include "setup/setup.h"

int main(int argc, char** argv)
{
    {
        // Only the machine holds the host, so that it is closed (and its
        // text screen saved) however the program ends.
        pc_machine_config config = pc_machine_config_from_environment();
        config.host = host_create_from_environment(host_screen::terminal);
        pc_machine_init(config);
    }
    sound_kit_bind_host(&pc_host());
    // The program's own file names the folder MSSW95 is looked for in, as
    // a DOS program's full path does, also when PATH found the program and
    // argv[0] is a bare name. Where the system does not say: argv[0], a
    // relative one taken from the folder the program starts in.
    std::vector<char*> arguments(argv, argv + argc);
    std::string program_path = host_program_path();
    if (program_path.empty() && argc >= 1 && argv[0] && std::strchr(argv[0], '/'))
        program_path = std::filesystem::absolute(argv[0]).lexically_normal().string();
    if (argc >= 1 && !program_path.empty())
        arguments[0] = program_path.data();
    arguments.push_back(nullptr);
    // Without the driver lists here, the setup runs where the game it sets
    // up reads its files: the per-user folder over the installed data.
    if (!host_enter_data_folder("MSSDRVR0.LST").entered()) {
        sound_kit_bind_host(nullptr);
        pc_machine_shutdown();
        return 1;
    }
    int status = setup_main(argc, arguments.data());
    sound_kit_bind_host(nullptr);
    if (!pc_machine_shutdown() && status == 0)
        status = 1;
    return status;
}
