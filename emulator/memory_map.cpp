// The memory map: stores dispatched by attribute, register images kept
// in every mirror, the RANDOM table, and the start-up set-up of it all.
#include "emulator/memory_map.h"

#include <algorithm>
#include <cstring>

#include "base/crt_random.h"
#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"
#include "emulator/video/playfield.h"

namespace emu {

// Routes stores to $D000-$D4FF through a table of handler functions and keeps the values that
// reads return as plain bytes in mem, so the two sides of a register are separate. Both sides
// repeat a register over its page at the spacing stride_of gives. Everything lives in the one
// global memory: memory_reset clears it, the images are loaded next, and hw_init then lays ROM
// over them and builds the handler table last. Between the reset and that point a store that
// reaches io_write does nothing.
memory_space memory;

namespace {

// Distance between copies of a register, by page $D0-$D4 (the chips
// decode only some address bits). Page $D1 has no mirrors.
constexpr int mirror_stride[5] = {32, 256, 16, 4, 16};

// Outside pages $D0-$D4 the stride is the whole address space, so a loop that steps by it to the
// end of the page touches one address only.
int stride_of(int address)
{
    int page = (address >> 8) - 0xD0;
    return (page >= 0 && page < 5) ? mirror_stride[page] : MEM_SIZE;
}

// io_table_build only steps upward from the address, so an entry above its register's lowest copy
// would leave the copies below it without the handler.
struct io_handler_entry {
    int address;
    io_write_fn handler;
};

// Every register with a write handler, at its lowest address.
const io_handler_entry io_handlers[] = {
    {0xD000, gtia_write_hposp0},
    {0xD001, gtia_write_hposp1},
    {0xD002, gtia_write_hposp2},
    {0xD003, gtia_write_hposp3},
    {0xD004, gtia_write_hposm0},
    {0xD005, gtia_write_hposm1},
    {0xD006, gtia_write_hposm2},
    {0xD007, gtia_write_hposm3},
    {0xD008, gtia_write_sizep0},
    {0xD009, gtia_write_sizep1},
    {0xD00A, gtia_write_sizep2},
    {0xD00B, gtia_write_sizep3},
    {0xD00C, gtia_write_sizem},
    {0xD00D, gtia_write_grafp0},
    {0xD00E, gtia_write_grafp1},
    {0xD00F, gtia_write_grafp2},
    {0xD010, gtia_write_grafp3},
    {0xD011, gtia_write_grafm},
    {0xD012, gtia_write_colpm0},
    {0xD013, gtia_write_colpm1},
    {0xD014, gtia_write_colpm2},
    {0xD015, gtia_write_colpm3},
    {0xD016, gtia_write_colpf0},
    {0xD017, gtia_write_colpf1},
    {0xD018, gtia_write_colpf2},
    {0xD019, gtia_write_colpf3},
    {0xD01A, gtia_write_colbk},
    {0xD01B, gtia_write_prior},
    {0xD01C, gtia_write_vdelay},
    {0xD01D, gtia_write_gractl},
    {0xD01E, gtia_write_hitclr},
    {0xD01F, gtia_write_consol},

    {0xD100, emu_write_joystick_mode},
    {0xD1FF, emu_write_pdvs},

    {0xD200, pokey_write_audf1},
    {0xD201, pokey_write_audc1},
    {0xD202, pokey_write_audf2},
    {0xD203, pokey_write_audc2},
    {0xD204, pokey_write_audf3},
    {0xD205, pokey_write_audc3},
    {0xD206, pokey_write_audf4},
    {0xD207, pokey_write_audc4},
    {0xD208, pokey_write_audctl},
    {0xD20A, pokey_write_skrest},
    {0xD20B, pokey_write_potgo},
    {0xD20D, pokey_write_serout},
    {0xD20E, pokey_write_irqen},
    {0xD20F, pokey_write_skctl},

    {0xD301, portb_write},
    {0xD302, pia_write_pactl},
    {0xD303, pia_write_pbctl},

    {0xD400, antic_write_dmactl},
    {0xD402, antic_write_dlistl},
    {0xD403, antic_write_dlisth},
    {0xD404, antic_write_hscrol},
    {0xD405, antic_write_vscrol},
    {0xD407, antic_write_pmbase},
    {0xD409, antic_write_chbase},
    {0xD40A, antic_write_wsync},
    {0xD40E, antic_write_nmien},
    {0xD40F, antic_write_nmires},
};

// Read-side defaults written at start-up.
struct image_default {
    int address;
    uint8_t value;
};

}  // namespace

void io_write_ignore(uint8_t) {}

void memory_reset()
{
    memory = memory_space{};
    // The fresh table holds null pointers and io_write calls a slot without testing it, so each
    // one needs a function. The cleared attributes equal ATTR_RAM: until hw_init marks them, even
    // the chip pages take stores as RAM.
    std::fill(std::begin(memory.io_write_table), std::end(memory.io_write_table), io_write_ignore);
}

void io_write(int address, uint8_t value)
{
    if (address >= IO_FIRST && address < IO_FIRST + IO_TABLE_SIZE)
        memory.io_write_table[address - IO_FIRST](value);
}

namespace {

// Fully unrolled: VCOUNT alone takes this path every other scanline.
template <int Stride> inline void store_every(int address, uint8_t value)
{
    uint8_t* const copies = memory.mem + address;
#pragma GCC unroll 64
    // The smallest stride, 4, gives 64 copies, which is the unroll count above.
    for (int i = 0; i < 256 / Stride; ++i)
        copies[i * Stride] = value;
}

}  // namespace

// All copies must be written together: reg_image_set compares only the byte at its own address and
// skips the store when that matches, so a stale mirror would stay stale.
void reg_image_store_mirrors(int address, uint8_t value)
{
    const int stride = stride_of(address);
    // Chip code passes a register's lowest copy: all copies of the page.
    if ((address & 0xFF) < stride) {
        switch (stride) {
        case 4: store_every<4>(address, value); return;
        case 16: store_every<16>(address, value); return;
        case 32: store_every<32>(address, value); return;
        // Strides 256 and MEM_SIZE mean a single copy, which the loop below stores.
        default: break;
        }
    }
    // Starting above the lowest copy, only the higher ones are written: $D21A fills $D21A, $D22A
    // and so on to $D2FA, 15 copies, and leaves $D20A alone.
    const int page_end = (address | 0xFF) + 1;
    for (int a = address; a < page_end; a += stride)
        memory.mem[a] = value;
}

void io_table_build()
{
    std::fill(std::begin(memory.io_write_table), std::end(memory.io_write_table), io_write_ignore);
    for (const auto& h : io_handlers) {
        int stride = stride_of(h.address);
        int page_end = (h.address | 0xFF) + 1;
        // PORTB's entry $D301 has stride 4 and fills $D301, $D305 and so on to $D3FD; $D1FF has
        // stride 256 and fills one slot.
        for (int a = h.address; a < page_end; a += stride)
            memory.io_write_table[a - IO_FIRST] = h.handler;
    }
}

void hw_init()
{
    // The random table comes from the 15-bit generator seeded with 0, so
    // every run gives the same RANDOM sequence.
    uint32_t state = 0;
    // A draw equal to CRT_RAND_MAX scales to 256, which the cast to a byte turns into 0.
    for (auto& entry : memory.random_table)
        entry = uint8_t(crt_rand_next(state) * 256 / CRT_RAND_MAX);

    std::fill(memory.attr + 0xD000, memory.attr + 0xD500, ATTR_IO);
    // Stores to $D500-$D7FF still go to io_write, which drops them because they lie past the end
    // of its table.
    std::fill(memory.attr + 0xD500, memory.attr + 0xD800, ATTR_ROM);

    if (emu_state.emu_options.os_type != 0) {
        std::memcpy(memory.mem + 0xD800, emu_state.os_image.data(), 10240);
        std::fill(memory.attr + 0xD800, memory.attr + 0x10000, ATTR_ROM);
        if (emu_state.emu_options.basic) {
            std::memcpy(memory.mem + 0xA000, emu_state.rom_image.data(), 8192);
            std::fill(memory.attr + 0xA000, memory.attr + 0xC000, ATTR_ROM);
        }
    }
    // Copied after the 8 KB ROM, so with both options set the cartridge's bytes are the ones left
    // at $A000-$BFFF.
    if (emu_state.emu_options.cartridge) {
        std::memcpy(memory.mem + 0x8000, emu_state.rom_image.data(), 16384);
        std::fill(memory.attr + 0x8000, memory.attr + 0xC000, ATTR_ROM);
    }

    // With previous at 0, the $FF written next differs from it in every bit. It is set to 0 again
    // afterwards, whatever the write left there.
    portb_state.previous = 0;
    portb_write(0xFF);
    portb_state.previous = 0;

    const image_default defaults[] = {
        {ADDR_PAL, chip_regs.PAL}, {ADDR_TRIG3, 0},      {ADDR_TRIG0, 1},     {ADDR_TRIG1, 1},
        {ADDR_TRIG2, 1},           {ADDR_CONSOL, 7},     {ADDR_IRQST, 0xFF},  {ADDR_PORTA, 0xFF},
        {ADDR_SKSTAT, 0xFF},       {ADDR_GTIA_1D, 0x0F}, {ADDR_ALLPOT, 0xFF}, {ADDR_ANTIC_0E, 0xFF},
    };
    for (const auto& d : defaults)
        reg_image_set(d.address, d.value);

    line_buffer_clear();
    io_table_build();
}

}  // namespace emu
