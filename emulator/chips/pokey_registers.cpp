// POKEY write handlers ($D200-$D20F and mirrors): the sound registers go
// to the sound generator (chip 0, gain 64), the rest to the serial port,
// the interrupt enables and the pots.
#include "emulator/chips/chip_regs.h"
#include "emulator/disk_drives.h"
#include "emulator/memory_map.h"
#include "emulator/pokey_sound.h"

namespace emu {

namespace {

constexpr int SOUND_CHIP = 0;
constexpr int SOUND_GAIN = 64;

template <int Reg, uint8_t chip_register_record::*Field> void sound(uint8_t value)
{
    chip_regs.*Field = value;
    pokey_snd_write(Reg, value, SOUND_CHIP, SOUND_GAIN);
}

using R = chip_register_record;

}  // namespace

void pokey_write_audf1(uint8_t v) { sound<0, &R::AUDF1>(v); }
void pokey_write_audc1(uint8_t v) { sound<1, &R::AUDC1>(v); }
void pokey_write_audf2(uint8_t v) { sound<2, &R::AUDF2>(v); }
void pokey_write_audc2(uint8_t v) { sound<3, &R::AUDC2>(v); }
void pokey_write_audf3(uint8_t v) { sound<4, &R::AUDF3>(v); }
void pokey_write_audc3(uint8_t v) { sound<5, &R::AUDC3>(v); }
void pokey_write_audf4(uint8_t v) { sound<6, &R::AUDF4>(v); }
void pokey_write_audc4(uint8_t v) { sound<7, &R::AUDC4>(v); }
void pokey_write_audctl(uint8_t v) { sound<8, &R::AUDCTL>(v); }

void pokey_write_skrest(uint8_t)
{
    chip_regs.SKSTAT |= 0xE0;
    reg_image_set(ADDR_SKSTAT, chip_regs.SKSTAT);
}

void pokey_write_potgo(uint8_t)
{
    // The pot scan ends at scanline 228.
    reg_image_set(ADDR_ALLPOT, 0xFF);
}

void pokey_write_serout(uint8_t value)
{
    sio_serial_byte(value);
    sio_output_arm();
    reg_image_set(ADDR_IRQST, chip_regs.IRQST);
}

void pokey_write_irqen(uint8_t value)
{
    chip_regs.IRQEN = value;
    // Disabling a source clears its request (IRQST bits are active low).
    chip_regs.IRQST |= uint8_t(~value);
    reg_image_set(ADDR_IRQST, chip_regs.IRQST);
}

void pokey_write_skctl(uint8_t value) { chip_regs.SKCTL = value; }

}  // namespace emu
