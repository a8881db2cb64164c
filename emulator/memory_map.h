// The emulated address space: 64 KB of memory beside 64 KB of attributes.
// Reads come straight from mem, where the chips keep the values their
// registers return (the read-side images, copied into every mirror).
// Stores test the attribute: RAM takes the byte, ROM ignores it, I/O
// calls the register's write handler through io_write_table.
#pragma once

#include <array>
#include <cstdint>

namespace emu {

constexpr int MEM_SIZE = 0x10000;
constexpr int IO_FIRST = 0xD000;
constexpr int IO_TABLE_SIZE = 0x500;     // $D000-$D4FF
constexpr int RANDOM_TABLE_SIZE = 8192;  // a power of two

enum : uint8_t { ATTR_RAM = 0, ATTR_ROM = 1, ATTR_IO = 2 };

using io_write_fn = void (*)(uint8_t value);

// Does nothing: the handler of unused register addresses.
void io_write_ignore(uint8_t value);

// The address space and what stands behind its registers. The member
// initialisers are the state of a fresh start, which memory_reset
// restores (with io_write_ignore at every register until io_table_build;
// the random table is filled by hw_init).
struct alignas(64) memory_space {
    uint8_t mem[MEM_SIZE]{};
    uint8_t attr[MEM_SIZE]{};
    io_write_fn io_write_table[IO_TABLE_SIZE]{};
    uint8_t random_table[RANDOM_TABLE_SIZE]{};
    int random_index = 0;
    bool random_unpublished = false;  // RANDOM stepped since its value last reached memory
};

// The one address space. The CPU and the chips index it directly: it is a
// plain global so that each access costs no call.
extern memory_space memory;

// The address space of a fresh start.
void memory_reset();

// Dispatches a store to a chip register; any address outside
// $D000-$D4FF is ignored (how stores to ROM vanish). mem is unchanged.
void io_write(int address, uint8_t value);

// The store of the 6502: RAM takes it, everything else goes to io_write.
inline void mem_store(int address, uint8_t value)
{
    if (memory.attr[address] == ATTR_RAM)
        memory.mem[address] = value;
    else
        io_write(address, value);
}

inline int mem_word(int address) { return memory.mem[address] | (memory.mem[(address + 1) & 0xFFFF] << 8); }

// Writes the value at the address and every mirror above it in the page.
void reg_image_store_mirrors(int address, uint8_t value);

// Change-only store of a read-side register image: the value goes to
// the address and every mirror above it in the page.
inline void reg_image_set(int address, uint8_t value)
{
    if (memory.mem[address] != value)
        reg_image_store_mirrors(address, value);
}

// RANDOM ($D20A) takes the next byte of the random table. It steps three
// times a scanline but is seldom read, so its value (16 copies in the
// page) reaches memory only when something may read it: random_publish.
inline void random_step()
{
    memory.random_index = (memory.random_index + 1) & (RANDOM_TABLE_SIZE - 1);
    memory.random_unpublished = true;
}

// Writes RANDOM's current value to its address and mirrors. Called by
// every reader of memory that can reach page $D2: the CPU's reads there,
// the display's fetches there, the OS traps and the monitor.
inline void random_publish()
{
    if (memory.random_unpublished) {
        memory.random_unpublished = false;
        reg_image_set(0xD20A, memory.random_table[(memory.random_index - 1) & (RANDOM_TABLE_SIZE - 1)]);
    }
}

// Publishes RANDOM before a read at the address when it is one of its copies.
inline void random_publish_for(int address)
{
    if ((address & 0xFF0F) == 0xD20A)
        random_publish();
}

// Fills io_write_table (every address, mirrors included).
void io_table_build();

// The start-up set-up of memory, attributes, ROM images, register
// defaults and handler table (after the images are loaded).
void hw_init();

}  // namespace emu
