// The disassembler's and line assembler's opcode names and addressing
// modes, one entry per opcode value.
#include "emulator/monitor/monitor_tables.h"

namespace emu {

// Holds constant data that turns an opcode byte into a name and an addressing mode. The opcode
// itself is the index, so mon_disassemble needs no search: it prints the name, formats the operand
// by the mode and passes the same mode to mon_mode_bytes for the length. A wrong mode therefore
// spoils not just one line of a listing but also the place where the next instruction is taken to
// start.
const std::array<mnemonic_entry, 256> mnemonic_table = {{
    {"BRK", MODE_IMP}, {"ORA", MODE_IZX}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $00
    {"???", MODE_IMP}, {"ORA", MODE_ZP},  {"ASL", MODE_ZP},  {"???", MODE_IMP},  // $04
    {"PHP", MODE_IMP}, {"ORA", MODE_IMM}, {"ASL", MODE_ACC}, {"AAC", MODE_IMM},  // $08
    {"???", MODE_IMP}, {"ORA", MODE_ABS}, {"ASL", MODE_ABS}, {"???", MODE_IMP},  // $0C
    {"BPL", MODE_REL}, {"ORA", MODE_IZY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $10
    {"???", MODE_IMP}, {"ORA", MODE_ZPX}, {"ASL", MODE_ZPX}, {"???", MODE_IMP},  // $14
    {"CLC", MODE_IMP}, {"ORA", MODE_ABY}, {"NP4", MODE_IMP}, {"???", MODE_IMP},  // $18
    {"???", MODE_IMP}, {"ORA", MODE_ABX}, {"ASL", MODE_ABX}, {"???", MODE_IMP},  // $1C
    {"JSR", MODE_ABS}, {"AND", MODE_IZX}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $20
    {"BIT", MODE_ZP},  {"AND", MODE_ZP},  {"ROL", MODE_ZP},  {"???", MODE_IMP},  // $24
    {"PLP", MODE_IMP}, {"AND", MODE_IMM}, {"ROL", MODE_ACC}, {"AAC", MODE_IMM},  // $28
    {"BIT", MODE_ABS}, {"AND", MODE_ABS}, {"ROL", MODE_ABS}, {"???", MODE_IMP},  // $2C
    {"BMI", MODE_REL}, {"AND", MODE_IZY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $30
    {"???", MODE_IMP}, {"AND", MODE_ZPX}, {"ROL", MODE_ZPX}, {"???", MODE_IMP},  // $34
    {"SEC", MODE_IMP}, {"AND", MODE_ABY}, {"NP4", MODE_IMP}, {"???", MODE_IMP},  // $38
    {"???", MODE_IMP}, {"AND", MODE_ABX}, {"ROL", MODE_ABX}, {"???", MODE_IMP},  // $3C
    {"RTI", MODE_IMP}, {"EOR", MODE_IZX}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $40
    {"???", MODE_IMP}, {"EOR", MODE_ZP},  {"LSR", MODE_ZP},  {"???", MODE_IMP},  // $44
    {"PHA", MODE_IMP}, {"EOR", MODE_IMM}, {"LSR", MODE_ACC}, {"???", MODE_IMP},  // $48
    {"JMP", MODE_ABS}, {"EOR", MODE_ABS}, {"LSR", MODE_ABS}, {"???", MODE_IMP},  // $4C
    {"BVC", MODE_REL}, {"EOR", MODE_IZY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $50
    {"???", MODE_IMP}, {"EOR", MODE_ZPX}, {"LSR", MODE_ZPX}, {"???", MODE_IMP},  // $54
    {"CLI", MODE_IMP}, {"EOR", MODE_ABY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $58
    {"???", MODE_IMP}, {"EOR", MODE_ABX}, {"LSR", MODE_ABX}, {"???", MODE_IMP},  // $5C
    {"RTS", MODE_IMP}, {"ADC", MODE_IZX}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $60
    {"???", MODE_IMP}, {"ADC", MODE_ZP},  {"ROR", MODE_ZP},  {"???", MODE_IMP},  // $64
    {"PLA", MODE_IMP}, {"ADC", MODE_IMM}, {"ROR", MODE_ACC}, {"???", MODE_IMP},  // $68
    {"JMP", MODE_IND}, {"ADC", MODE_ABS}, {"ROR", MODE_ABS}, {"???", MODE_IMP},  // $6C
    {"BVS", MODE_REL}, {"ADC", MODE_IZY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $70
    {"???", MODE_IMP}, {"ADC", MODE_ZPX}, {"ROR", MODE_ZPX}, {"???", MODE_IMP},  // $74
    {"SEI", MODE_IMP}, {"ADC", MODE_ABY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $78
    {"???", MODE_IMP}, {"ADC", MODE_ABX}, {"ROR", MODE_ABX}, {"???", MODE_IMP},  // $7C
    {"???", MODE_IMP}, {"STA", MODE_IZX}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $80
    {"STY", MODE_ZP},  {"STA", MODE_ZP},  {"STX", MODE_ZP},  {"???", MODE_IMP},  // $84
    {"DEY", MODE_IMP}, {"???", MODE_IMP}, {"TXA", MODE_IMP}, {"???", MODE_IMP},  // $88
    {"STY", MODE_ABS}, {"STA", MODE_ABS}, {"STX", MODE_ABS}, {"???", MODE_IMP},  // $8C
    {"BCC", MODE_REL}, {"STA", MODE_IZY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $90
    {"STY", MODE_ZPX}, {"STA", MODE_ZPX}, {"STX", MODE_ZPY}, {"???", MODE_IMP},  // $94
    {"TYA", MODE_IMP}, {"STA", MODE_ABY}, {"TXS", MODE_IMP}, {"???", MODE_IMP},  // $98
    {"???", MODE_IMP}, {"STA", MODE_ABX}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $9C
    {"LDY", MODE_IMM}, {"LDA", MODE_IZX}, {"LDX", MODE_IMM}, {"LAX", MODE_IZX},  // $A0
    {"LDY", MODE_ZP},  {"LDA", MODE_ZP},  {"LDX", MODE_ZP},  {"LAX", MODE_ZP},   // $A4
    {"TAY", MODE_IMP}, {"LDA", MODE_IMM}, {"TAX", MODE_IMP}, {"ZAX", MODE_IMM},  // $A8
    {"LDY", MODE_ABS}, {"LDA", MODE_ABS}, {"LDX", MODE_ABS}, {"LAX", MODE_ABS},  // $AC
    {"BCS", MODE_REL}, {"LDA", MODE_IZY}, {"???", MODE_IMP}, {"LAX", MODE_IZY},  // $B0
    {"LDY", MODE_ZPX}, {"LDA", MODE_ZPX}, {"LDX", MODE_ZPY}, {"LAX", MODE_ZPY},  // $B4
    {"CLV", MODE_IMP}, {"LDA", MODE_ABY}, {"TSX", MODE_IMP}, {"???", MODE_IMP},  // $B8
    {"LDY", MODE_ABX}, {"LDA", MODE_ABX}, {"LDX", MODE_ABY}, {"LAX", MODE_ABY},  // $BC
    {"CPY", MODE_IMM}, {"CMP", MODE_IZX}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $C0
    {"CPY", MODE_ZP},  {"CMP", MODE_ZP},  {"DEC", MODE_ZP},  {"???", MODE_IMP},  // $C4
    {"INY", MODE_IMP}, {"CMP", MODE_IMM}, {"DEX", MODE_IMP}, {"???", MODE_IMP},  // $C8
    {"CPY", MODE_ABS}, {"CMP", MODE_ABS}, {"DEC", MODE_ABS}, {"???", MODE_IMP},  // $CC
    {"BNE", MODE_REL}, {"CMP", MODE_IZY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $D0
    {"???", MODE_IMP}, {"CMP", MODE_ZPX}, {"DEC", MODE_ZPX}, {"???", MODE_IMP},  // $D4
    {"CLD", MODE_IMP}, {"CMP", MODE_ABY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $D8
    {"???", MODE_IMP}, {"CMP", MODE_ABX}, {"DEC", MODE_ABX}, {"???", MODE_IMP},  // $DC
    {"CPX", MODE_IMM}, {"SBC", MODE_IZX}, {"NP0", MODE_IMM}, {"???", MODE_IMP},  // $E0
    {"CPX", MODE_ZP},  {"SBC", MODE_ZP},  {"INC", MODE_ZP},  {"???", MODE_IMP},  // $E4
    {"INX", MODE_IMP}, {"SBC", MODE_IMM}, {"NOP", MODE_IMP}, {"???", MODE_IMP},  // $E8
    {"CPX", MODE_ABS}, {"SBC", MODE_ABS}, {"INC", MODE_ABS}, {"???", MODE_IMP},  // $EC
    {"BEQ", MODE_REL}, {"SBC", MODE_IZY}, {"???", MODE_IMP}, {"???", MODE_IMP},  // $F0
    {"???", MODE_IMP}, {"SBC", MODE_ZPX}, {"INC", MODE_ZPX}, {"???", MODE_IMP},  // $F4
    {"SED", MODE_IMP}, {"SBC", MODE_ABY}, {"???", MODE_IMP}, {"NP4", MODE_IMP},  // $F8
    {"???", MODE_IMP}, {"SBC", MODE_ABX}, {"INC", MODE_ABX}, {"OSC", MODE_ABS},  // $FC
}};

}  // namespace emu
