// Addressing modes: how an instruction's operand bytes become an
// effective address. All arithmetic is 16-bit; pointers in page zero take
// their high byte from the next address, so a pointer at $FF reads $0100.
#pragma once

#include <cstdint>

#include "emulator/cpu/cpu_opcodes.h"
#include "emulator/memory_map.h"

namespace emu {

// The registers as the interpreter holds them during a slice.
struct cpu_live {
    uint16_t pc;
    uint8_t a, x, y, s;
    uint8_t n, z;
    uint8_t c, v, d, i, b;
};

inline uint8_t cpu_fetch(cpu_live& r) { return memory.mem[r.pc++]; }

inline int cpu_fetch_word(cpu_live& r)
{
    int lo = memory.mem[r.pc++];
    int hi = memory.mem[r.pc++];
    return lo | (hi << 8);
}

// Effective address of a memory operand; advances the PC past the
// operand bytes.
template <cpu_mode M> inline int cpu_effective_address(cpu_live& r)
{
    if constexpr (M == cpu_mode::zero_page) {
        return cpu_fetch(r);
    } else if constexpr (M == cpu_mode::zero_page_x) {
        return uint8_t(cpu_fetch(r) + r.x);
    } else if constexpr (M == cpu_mode::zero_page_y) {
        return uint8_t(cpu_fetch(r) + r.y);
    } else if constexpr (M == cpu_mode::absolute) {
        return cpu_fetch_word(r);
    } else if constexpr (M == cpu_mode::absolute_x) {
        return (cpu_fetch_word(r) + r.x) & 0xFFFF;
    } else if constexpr (M == cpu_mode::absolute_y) {
        return (cpu_fetch_word(r) + r.y) & 0xFFFF;
    } else if constexpr (M == cpu_mode::indirect_x) {
        int p = uint8_t(cpu_fetch(r) + r.x);
        return memory.mem[p] | (memory.mem[p + 1] << 8);
    } else if constexpr (M == cpu_mode::indirect_y) {
        int p = cpu_fetch(r);
        return ((memory.mem[p] | (memory.mem[p + 1] << 8)) + r.y) & 0xFFFF;
    } else if constexpr (M == cpu_mode::indirect) {
        int p = cpu_fetch_word(r);
        random_publish_for(p);
        random_publish_for((p + 1) & 0xFFFF);
        return mem_word(p);
    } else {
        static_assert(M == cpu_mode::absolute, "mode has no effective address");
        return 0;
    }
}

// The page-zero modes of STA, STX and STY store without the attribute
// test: page zero is always RAM.
constexpr bool cpu_mode_is_zero_page(cpu_mode m)
{
    return m == cpu_mode::zero_page || m == cpu_mode::zero_page_x || m == cpu_mode::zero_page_y;
}

// A data read of the CPU; the modes that can reach the chips' pages see
// RANDOM's current value.
template <cpu_mode M> inline uint8_t cpu_read_at(int address)
{
    if constexpr (!cpu_mode_is_zero_page(M))
        random_publish_for(address);
    return memory.mem[address];
}

// The operand value of a reading instruction.
template <cpu_mode M> inline uint8_t cpu_read_operand(cpu_live& r)
{
    if constexpr (M == cpu_mode::immediate)
        return cpu_fetch(r);
    else
        return cpu_read_at<M>(cpu_effective_address<M>(r));
}

}  // namespace emu
