// The DOS program installs its sound drivers from their settings files and
// has no window to bring back.
#include "platform/common/audio_devices.h"

audio_driver_source platform_audio_driver_source() { return audio_driver_source::settings_files; }

void reaquire() {}
