// How the program's platform opens the sound kit's drivers. The DOS
// program installs them from the settings files (DIG.INI, MDI.INI) of its
// driver folder; the Windows program opens the system's devices and then
// takes the foreground back, which opening them may have cost it.
#pragma once

enum class audio_driver_source {
    settings_files,
    windows_devices,
};

audio_driver_source platform_audio_driver_source();

// After the MIDI device is opened: brings the game's window back to the
// foreground when it lost it and re-acquires the keyboard (nothing to do
// where there is no window).
void reaquire();
