// The software synthesizer that plays sequences: a thin layer over the
// wavetable library, with the instrument patches of the system's patch
// set. Called with the kit's lock held.
#pragma once

#include <cstdint>
#include <vector>

// Starts the synthesizer at `rate`; false (with the reason in the kit's
// last error) when no patch set is installed.
bool synth_start(int rate);
void synth_stop();
// A song of a standard MIDI file; null when the synthesizer refuses it.
void* synth_open(std::vector<uint8_t>& smf);
void synth_close(void* song);
// The song of `smf` in place of `song`: the new one is opened before the
// old one is closed, so the instruments both play stay loaded instead of
// being freed and read again. Null when the synthesizer refuses `smf` or
// it is empty; `song` is closed all the same.
void* synth_replace(void* song, std::vector<uint8_t>& smf);
// Renders up to `frames` stereo frames; returns the frames made (fewer at
// the end of the song).
int synth_render(void* song, int16_t* out, int frames);
