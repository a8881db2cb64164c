// The register record, its start-up state and the cold reset.
#include "emulator/chips/chip_regs.h"

#include <cstring>

#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/pokey_sound.h"

namespace emu {

chip_register_record chip_regs;

void chip_regs_reset()
{
    // Zeroes every field, so the non-zero defaults must be set after it.
    chip_regs = {};
    chip_regs.CONSOL = 7;
    chip_regs.IRQST = 0xFF;
    chip_regs.PAL = 1;
    chip_regs.PORTA = 0xFF;
    chip_regs.SKSTAT = 0xFF;
    chip_regs.TRIG0 = chip_regs.TRIG1 = chip_regs.TRIG2 = chip_regs.TRIG3 = 1;
    portb_state = {};
    gtia_gractl_forget();
}

void machine_cold_reset()
{
    // A cartridge takes precedence over the OS type; memory from the chosen limit upward keeps its
    // contents.
    int cleared = emu_state.emu_options.cartridge      ? 0x8000
                  : emu_state.emu_options.os_type == 1 ? 0xA000
                                                       : 0x10000;
    random_publish();  // the clear may cover RANDOM's copies
    std::memset(memory.mem, 0, size_t(cleared));
    emu_state.under_basic_store.fill(0);
    emu_state.under_os_store.fill(0);

    portb_state = {};
    // With previous at 0, $FF makes every port bit count as changed, so on the 16 KB OS machine
    // the OS ROM is copied in again. RAM restored by this call comes from the stores, which is why
    // they are zeroed first.
    portb_write(0xFF);

    // Takes the PC from $FFFC, so it must follow the mapping of the OS ROM.
    cpu_reset();

    chip_regs.PORTA = 0xFF;
    chip_regs.SKSTAT = 0xFF;
    chip_regs.TRIG0 = chip_regs.TRIG1 = 1;
    chip_regs.IRQEN = chip_regs.NMIEN = 0;
    chip_regs.IRQST = 0xFF;
    reg_image_set(ADDR_PORTB, chip_regs.PORTB);
    reg_image_set(ADDR_IRQST, chip_regs.IRQST);
    reg_image_set(ADDR_SKSTAT, chip_regs.SKSTAT);
    reg_image_set(ADDR_PORTA, chip_regs.PORTA);
    reg_image_set(ADDR_TRIG0, 1);
    reg_image_set(ADDR_TRIG1, 1);
    reg_image_set(ADDR_TRIG2, 1);
    // Not forced to 1: with BASIC enabled, portb_write(0xFF) has just set it to 0.
    reg_image_set(ADDR_TRIG3, chip_regs.TRIG3);
    reg_image_set(ADDR_ALLPOT, 0xFF);

    // Registers 1, 3, 5 and 7 are AUDC1 to AUDC4; a zero silences each channel.
    for (int reg : {1, 3, 5, 7})
        pokey_snd_write(reg, 0, 0, 64);

    chip_regs.HPOSP0 = chip_regs.HPOSP1 = chip_regs.HPOSP2 = chip_regs.HPOSP3 = 0;
    chip_regs.HPOSM0 = chip_regs.HPOSM1 = chip_regs.HPOSM2 = chip_regs.HPOSM3 = 0;

    load_rom_ram_images();
}

}  // namespace emu
