// vurda: the DOS game over the PC model, in a window (its text screen
// too) or headless. It runs in the current folder when that holds its
// data (vurda.cfg, main.wpr, the world list and the worlds' archives),
// else in the per-user folder over the installed data
// (host_enter_data_folder).
#include "graphics/video/vidsys.h"
#include "host/data_folder.h"
#include "host/host.h"
#include "kits/sound/output.h"
#include "platform/common/game_links.h"
#include "platform/dos/entry.h"
#include "platform/pc/machine.h"
#include "shell/startup.h"
#include "shell/state_machine.h"

int main(int argc, char** argv)
{
    platform_game = {vurda_init,       vurda_deinit,     game_state_step,
                     game_state_shell, vidsys_lock_page, vidsys_unlock_page};
    // The sound kit plays through the machine's host (a window's audio
    // device, or headless a null sink or VURDA_AUDIO_WAV).
    sound_kit_bind_host(&pc_host());
    // The PC's text screen (the joystick calibration's prompts, the exit
    // text) is drawn and typed in the window, not in a terminal that a
    // desktop start does not have.
    pc_host().show_text_in_window(true);
    if (const host_folder_entry folder = host_enter_data_folder(MAIN_ARCHIVE_NAME, host_folder_use::alone);
        !folder.entered()) {
        // Said as a fatal end is: a desktop start has no terminal.
        end_message_note(folder.message.c_str());
        show_end_message();
        sound_kit_bind_host(nullptr);
        pc_machine_shutdown();
        return 1;
    }
    int status = dos_main(argc, argv);
    sound_kit_bind_host(nullptr);
    // A screenshot or sound file that could not be written fails the run.
    if (!pc_machine_shutdown() && status == 0)
        status = 1;
    return status;
}
