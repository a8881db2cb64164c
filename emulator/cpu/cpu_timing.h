// Cycles charged per opcode, taken from the opcode table.
#pragma once

#include <array>
#include <cstdint>

#include "emulator/cpu/cpu_opcodes.h"

namespace emu {

inline constexpr std::array<uint8_t, 256> cycle_table = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = opcode_table[i].cycles;
    return t;
}();

}  // namespace emu
