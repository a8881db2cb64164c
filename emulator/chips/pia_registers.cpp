// PIA write handlers ($D300-$D303 and mirrors): PACTL, PBCTL and the
// PORTB memory control of the 16 KB OS machines.
#include <cstring>

#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"

namespace emu {

portb_control portb_state;

namespace {

// Mapping is done by copying into the flat memory the CPU reads, so the RAM underneath is lost
// unless save_ram has run first. The attribute marks the range as ROM.
void map_rom(int address, const uint8_t* source, int size)
{
    std::memcpy(memory.mem + address, source, size_t(size));
    std::memset(memory.attr + address, ATTR_ROM, size_t(size));
}

void save_ram(int address, uint8_t* store, int size)
{
    std::memcpy(store, memory.mem + address, size_t(size));
}

// Undoes map_rom: the saved bytes return and the range is marked as RAM again.
void restore_ram(int address, const uint8_t* store, int size)
{
    std::memcpy(memory.mem + address, store, size_t(size));
    std::memset(memory.attr + address, ATTR_RAM, size_t(size));
}

// The store that holds the 16 KB at $4000-$7FFF while they are not mapped.
uint8_t* bank_store(uint8_t port)
{
    if (port & 0x10)
        return emu_state.xram_main.data();
    // Bits 2 and 3 pick one of four banks: port $E8 gives bank 2.
    return emu_state.xram_banks.data() + ((port >> 2) & 3) * XRAM_BANK_SIZE;
}

}  // namespace

// Works out the effective port value, compares it with the previous one and switches only the
// areas whose control bits changed.
void portb_write(uint8_t value)
{
    // The 10 KB OS machine has no memory control on PORTB.
    if (emu_state.emu_options.os_type != 0)
        return;

    uint8_t port;
    if (portb_state.direction_next) {
        // Direction bits that are 0 become inputs, and inputs read as 1. After a direction byte of
        // $F0 the mask is $0F, so a later data write of $80 gives port $8F.
        portb_state.input_mask = uint8_t(~value);
        portb_state.direction_next = 0;
        port = uint8_t(portb_state.previous | ~value);
    } else {
        port = uint8_t(value | portb_state.input_mask);
    }
    const uint8_t old = portb_state.previous;
    const uint8_t changed = old ^ port;
    chip_regs.PORTB = port;
    reg_image_set(ADDR_PORTB, port);

    const bool banks =
        emu_state.emu_options.extended_ram && !emu_state.xram_banks.empty() && !emu_state.xram_main.empty();
    // Bit 4 chooses main or extended RAM, bits 2 and 3 the bank. The old contents must be saved
    // before the new ones overwrite the window. This precedes the step for bit 7 because $5000
    // lies inside the window.
    if (banks && (changed & 0x1C)) {
        save_ram(0x4000, bank_store(old), XRAM_BANK_SIZE);
        std::memcpy(memory.mem + 0x4000, bank_store(port), XRAM_BANK_SIZE);
    }

    if (changed & 0x80) {
        // The RAM under $5000 goes to offset $1000 of the bank mapped there, or else to offset
        // $1000 of the OS store. That slot corresponds to $D000-$D7FF, which the OS step below
        // never saves.
        uint8_t* store =
            (banks && !(port & 0x10)) ? bank_store(port) + 0x1000 : emu_state.under_os_store.data() + 0x1000;
        if (!(port & 0x80)) {
            save_ram(0x5000, store, 0x800);
            map_rom(0x5000, emu_state.os_image.data() + 0x1000, 0x800);
        } else {
            restore_ram(0x5000, store, 0x800);
        }
    }

    if (emu_state.emu_options.basic && (changed & 0x02)) {
        // Active low: a 0 maps BASIC in. TRIG3 is 1 while it is mapped and 0 while RAM shows.
        if (!(port & 0x02)) {
            save_ram(0xA000, emu_state.under_basic_store.data(), 0x2000);
            map_rom(0xA000, emu_state.rom_image.data() + (emu_state.emu_options.cartridge ? 0x2000 : 0),
                    0x2000);
            chip_regs.TRIG3 = 1;
        } else {
            restore_ram(0xA000, emu_state.under_basic_store.data(), 0x2000);
            chip_regs.TRIG3 = 0;
        }
        reg_image_set(ADDR_TRIG3, chip_regs.TRIG3);
    }

    if (changed & 0x01) {
        // Active high, unlike the BASIC and $5000 bits. The copies skip $D000-$D7FF, where the
        // chip registers live, so $D800 pairs with offset $1800.
        if (port & 0x01) {
            save_ram(0xC000, emu_state.under_os_store.data(), 0x1000);
            save_ram(0xD800, emu_state.under_os_store.data() + 0x1800, 0x2800);
            map_rom(0xC000, emu_state.os_image.data(), 0x1000);
            map_rom(0xD800, emu_state.os_image.data() + 0x1800, 0x2800);
        } else {
            restore_ram(0xC000, emu_state.under_os_store.data(), 0x1000);
            restore_ram(0xD800, emu_state.under_os_store.data() + 0x1800, 0x2800);
        }
    }
    // Keeps the effective value, input bits included, as the base for the next comparison.
    portb_state.previous = port;
}

void pia_write_pactl(uint8_t value)
{
    chip_regs.PACTL = value;
    reg_image_set(ADDR_PACTL, value);
}

void pia_write_pbctl(uint8_t value)
{
    chip_regs.PBCTL = value;
    // Bit 2 clear: the next PORTB write addresses the direction register.
    if (!(value & 0x04))
        portb_state.direction_next = 1;
    reg_image_set(ADDR_PBCTL, value);
}

}  // namespace emu
