// POKEY sound synthesis and the sound glue (output open and close, mute
// around the monitor, the console-speaker click).
#pragma once

#include <cstdint>

namespace emu {

constexpr int POKEY_INPUT_CLOCK = 1787520;
constexpr int POKEY_OUTPUT_RATE = 21280;
constexpr int POKEY_MAX_CHIPS = 4;
constexpr int POKEY_CHANNELS = 4;
constexpr uint32_t POKEY_PARKED = 0x7FFFFFFF;
constexpr int SOUND_HALF_BUFFER = 256;

// The generator's state, sized for four chips of four channels.
struct pokey_channel {
    uint8_t audf, audc, volume, output;
    uint32_t divider_count, divider_max;
};
struct pokey_chip {
    pokey_channel channels[POKEY_CHANNELS];
    uint8_t audctl;
    int base_divisor;
};
struct pokey_generator {
    pokey_chip chips[POKEY_MAX_CHIPS];
    int chip_count;
    uint32_t sample_step;   // input ticks per sample, 24.8 fixed point
    uint32_t sample_count;  // ticks until the next sample, 24.8
    uint32_t pending_ticks;
    uint32_t poly4, poly5, poly9, poly17;
};
extern pokey_generator pokey_state;

void pokey_snd_init(int input_clock, int output_rate, int chips);
// Register 0/2/4/6 AUDF1-4, 1/3/5/7 AUDC1-4, 8 AUDCTL.
void pokey_snd_write(int reg, uint8_t value, int chip, int gain);
// n unsigned 8-bit samples; the Sound Blaster's interrupt calls it.
void pokey_snd_fill(uint8_t* buffer, int n);

// The sound state of a fresh start: the generator silent with no chip,
// no click under way, the card's driver closed with its default settings.
// Called before sound_open.
void sound_reset();

void sound_open();
void sound_close();
void sound_mute();
void sound_unmute();
void speaker_click();
void speaker_tick();

}  // namespace emu
