// POKEY sound synthesis and the sound glue (output open and close, mute
// around the monitor, the console-speaker click).
#pragma once

#include <cstdint>

namespace emu {

void pokey_snd_init(int input_clock, int output_rate, int chips);
void pokey_snd_write(int reg, uint8_t value, int chip, int gain);
void pokey_snd_fill(uint8_t* buffer, int n);

void sound_open();
void sound_close();
void sound_mute();
void sound_unmute();
void speaker_click();
void speaker_tick();

} // namespace emu
