// The Windows program opens the system's sound devices (reaquire is in
// window_proc.cpp).
#include "platform/common/audio_devices.h"

audio_driver_source platform_audio_driver_source() { return audio_driver_source::windows_devices; }
