// The sound-driver source of the fake platform: the DOS program's settings
// files unless a test asks for the Windows devices; reaquire only counts.
#include "platform/common/audio_devices.h"
#include "tests/support/fake_platform/fake_platform.h"

audio_devices_stand_in audio_devices_stand_in_state;

audio_driver_source platform_audio_driver_source() { return audio_devices_stand_in_state.source; }

void reaquire() { ++audio_devices_stand_in_state.reaquire_calls; }
