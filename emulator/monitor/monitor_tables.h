// The monitor's tables: opcode names with their addressing modes, and
// the OS's symbol names.
#pragma once

#include <array>
#include <cstdint>

namespace emu {

enum mon_mode : uint8_t {
    MODE_IMM = 0,  // #$nn
    MODE_ABS = 1,
    MODE_ZP = 2,
    MODE_ACC = 3,
    MODE_IMP = 4,
    MODE_IZX = 5,  // ($nn,X)
    MODE_IZY = 6,  // ($nn),Y
    MODE_ZPX = 7,
    MODE_ABX = 8,
    MODE_ABY = 9,
    MODE_REL = 10,
    MODE_IND = 11,  // ($nnnn)
    MODE_ZPY = 12,
};

// Bytes of an instruction in each mode.
constexpr int mon_mode_bytes(mon_mode mode)
{
    switch (mode) {
    case MODE_ACC:
    case MODE_IMP: return 1;
    case MODE_ABS:
    case MODE_ABX:
    case MODE_ABY:
    case MODE_IND: return 3;
    default: return 2;
    }
}

struct mnemonic_entry {
    char name[4];
    mon_mode mode;
};
extern const std::array<mnemonic_entry, 256> mnemonic_table;

constexpr int OS_SYMBOL_COUNT = 416;
struct os_symbol {
    uint16_t address;
    const char* name;
};
extern const std::array<os_symbol, OS_SYMBOL_COUNT> os_symbol_table;

// The first name of an address, or "".
const char* os_symbol_name(int address);

}  // namespace emu
