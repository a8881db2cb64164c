// Where the kit's sound goes. A program binds its host before the
// drivers are installed; the kit then opens a 16-bit stereo stream at the
// digital output rate (22,050 Hz unless a preference says otherwise) and
// the host pulls the mix from it: SDL from its audio thread, the headless
// host as its clock moves (a null sink, or a WAV file). Without a host
// the kit keeps time only when someone pulls with sound_kit_mix.
#pragma once

#include <cstdint>

class host_backend;

void sound_kit_bind_host(host_backend* host);
// Mixes `frames` interleaved stereo frames of what plays now and moves
// the voices on by that much.
void sound_kit_mix(int16_t* out, int frames);
int sound_kit_output_rate();
