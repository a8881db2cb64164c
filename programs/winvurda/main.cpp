// winvurda: the Windows game over the Windows layer, in a window or
// headless. It runs in the current folder when that holds its data
// (vurda.cfg, main.wpr, the world list and the worlds' archives), else
// in the per-user folder over the installed data (host_enter_data_folder).
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/video/vidsys.h"
#include "host/data_folder.h"
#include "host/host.h"
#include "kits/sound/output.h"
#include "platform/common/game_links.h"
#include "platform/win/win_entry.h"
#include "platform/win32/system.h"
#include "shell/audio.h"
#include "shell/startup.h"
#include "shell/state_machine.h"

namespace {

// The program's instance: one per process.
const char program_instance = 0;

// The system hands the program its command line as one text.
std::string command_line_of(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    platform_game = {vurda_init,       vurda_deinit,       game_state_step, game_state_shell,
                     vidsys_lock_page, vidsys_unlock_page, sounds_stop_all};
    sound_kit_bind_host(&win32_host());
    // The serial trace file is opened later, from the data folder.
    if (const char* serial = std::getenv("VURDA_SERIAL"); serial && *serial)
        ::setenv("VURDA_SERIAL", std::filesystem::absolute(serial).c_str(), 1);
    if (const host_folder_entry folder = host_enter_data_folder(MAIN_ARCHIVE_NAME, host_folder_use::alone);
        !folder.entered()) {
        // In a box too, as a fatal error is said: a desktop start has no
        // terminal. Headless there is no box.
        win32_host().message_box(WINDOW_TITLE, folder.message);
        sound_kit_bind_host(nullptr);
        win32_shutdown();
        return 1;
    }
    const std::string command_line = command_line_of(argc, argv);
    int status = WinMain(&program_instance, nullptr, command_line.c_str(), 1);
    sound_kit_bind_host(nullptr);
    // A screenshot that could not be written fails the run.
    if (!win32_shutdown() && status == 0)
        status = 1;
    return status;
}
