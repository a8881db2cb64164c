// WAITING FOR ITS OWN WORK: POKEY sound synthesis, the sound output and
// the console-speaker click are not built yet. Register writes are
// accepted and make no sound; the fill routine gives silence (128).
#include "emulator/pokey_sound.h"

#include <cstring>

namespace emu {

void pokey_snd_init(int, int, int) {}
void pokey_snd_write(int, uint8_t, int, int) {}

void pokey_snd_fill(uint8_t* buffer, int n)
{
    std::memset(buffer, 128, size_t(n));
}

void sound_open() {}
void sound_close() {}
void sound_mute() {}
void sound_unmute() {}
void speaker_click() {}
void speaker_tick() {}

} // namespace emu
