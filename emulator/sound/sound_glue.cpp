// The sound glue: the POKEY generator on the Sound Blaster, muted around
// the monitor, and the console-speaker click on the PC speaker.
#include <cstdio>

#include "emulator/emu_main.h"
#include "emulator/pokey_sound.h"
#include "emulator/sound/sound_blaster.h"
#include "platform/pc/ports.h"

namespace emu {

namespace {

constexpr int CLICK_SCANLINES = 35;
constexpr int CLICK_HZ = 2000;
constexpr int PIT_HZ = 1193180;

int click_countdown = 0;

void speaker_on(int hz)
{
    const int divisor = PIT_HZ / hz;
    outp(0x43, 0xB6);
    outp(0x42, uint8_t(divisor));
    outp(0x42, uint8_t(divisor >> 8));
    outp(0x61, uint8_t(inp(0x61) | 3));
}

void speaker_off() { outp(0x61, uint8_t(inp(0x61) & ~3)); }

}  // namespace

void sound_reset()
{
    pokey_state = {};
    click_countdown = 0;
    sb_state = {};
}

void sound_open()
{
    click_countdown = 0;
    if (emu_state.emu_options.sound_mode == 0)
        return;
    if (!sb_open(POKEY_OUTPUT_RATE, SOUND_HALF_BUFFER)) {
        std::printf("ERROR:  Error initializing sound card!\n");
        emu_state.emu_options.sound_mode = 0;
        return;
    }
    pokey_snd_init(POKEY_INPUT_CLOCK, POKEY_OUTPUT_RATE, 1);
    if (emu_state.emu_options.sound_mode == 1) {
        sb_start(SB_AUTO_INIT, pokey_snd_fill);
    } else {
        std::printf("Using SINGLE-CYCLE DMA. Sound will NOT be optimal !\n");
        sb_start(SB_SINGLE_CYCLE, pokey_snd_fill);
    }
    sb_set_master_volume(15, 15);
}

void sound_close()
{
    if (emu_state.emu_options.sound_mode != 0)
        sb_close();
}

void sound_mute()
{
    if (emu_state.emu_options.sound_mode != 0)
        sb_set_master_volume(0, 0);
}

void sound_unmute()
{
    if (emu_state.emu_options.sound_mode != 0)
        sb_set_master_volume(15, 15);
}

void speaker_click()
{
    if (emu_state.emu_options.sound_mode == 0)
        return;
    speaker_on(CLICK_HZ);
    click_countdown = CLICK_SCANLINES;
}

void speaker_tick()
{
    if (emu_state.emu_options.sound_mode == 0 || click_countdown == 0)
        return;
    if (--click_countdown == 0)
        speaker_off();
}

}  // namespace emu
