// Disassembly with the OS's names, display-list dumps and the chip
// register page of the monitor.
#include "emulator/chips/chip_regs.h"
#include "emulator/memory_map.h"
#include "emulator/monitor.h"
#include "emulator/monitor/monitor_tables.h"

namespace emu {

// Prints three views of the emulated machine through mon_printf: instructions, display-list
// entries and the stored chip registers. For instructions, the opcode byte picks a mnemonic_table
// entry, whose mode decides both the operand text and, through mon_mode_bytes, the step to the
// next instruction. The two listings that walk memory wrap their address to 16 bits on each pass.
// The name lookup here scans its table from the front, so the first entry wins when an address has
// several names, and its "" result prints as nothing after an operand.
const char* os_symbol_name(int address)
{
    for (const os_symbol& s : os_symbol_table)
        if (s.address == address)
            return s.name;
    return "";
}

void mon_disassemble(int address, int lines)
{
    for (int line = 0; line < lines; ++line) {
        // Wrapped here because the step below can pass the top: a three-byte instruction at $FFFE
        // leads to 0x10001, which becomes $0001.
        address &= 0xFFFF;
        const mnemonic_entry& e = mnemonic_table[memory.mem[address]];
        // Operand bytes are fetched before the mode is known; modes without an operand leave them
        // unused.
        const int b1 = memory.mem[(address + 1) & 0xFFFF];
        const int word = mem_word((address + 1) & 0xFFFF);
        mon_printf("%04x: %s", address, e.name);
        switch (e.mode) {
        case MODE_IMM: mon_printf(" #$%02x", b1); break;
        case MODE_ABS: mon_printf(" $%04x   %s", word, os_symbol_name(word)); break;
        case MODE_ZP: mon_printf(" $%02x     %s", b1, os_symbol_name(b1)); break;
        case MODE_IZX: mon_printf(" ($%02x,X)", b1); break;
        case MODE_IZY: mon_printf(" ($%02x),Y", b1); break;
        case MODE_ZPX: mon_printf(" $%02x,X", b1); break;
        case MODE_ABX: mon_printf(" $%04x,X", word); break;
        case MODE_ABY: mon_printf(" $%04x,Y", word); break;
        // The offset is signed and counts from the instruction after the branch: at $0600 with
        // operand $FE (-2), 0x0600 + 2 - 2 gives $0600, a branch to itself.
        case MODE_REL: mon_printf(" $%04x", (address + 2 + int8_t(b1)) & 0xFFFF); break;
        case MODE_IND: mon_printf(" ($%04x)", word); break;
        case MODE_ZPY: mon_printf(" $%02x,Y", b1); break;
        case MODE_ACC:
        case MODE_IMP: break;
        }
        mon_printf("\n");
        address += mon_mode_bytes(e.mode);
    }
}

void mon_dlist(int address)
{
    mon_printf("Address | DLI | VSCR | HSCR | Mode | Info\n");
    mon_printf("--------+-----+------+------+------+--------\n");
    for (int entry = 0; entry < 16; ++entry) {
        address &= 0xFFFF;
        const int b = memory.mem[address];
        const int word = mem_word((address + 1) & 0xFFFF);
        mon_printf(" %04x   |   %c |   ", address, b & 0x80 ? 'x' : ' ');
        const int mode = b & 0x0F;
        // The low four bits select the kind of entry: 0 is blank lines, 1 a jump, 2 to 15 a
        // display mode. Byte $42 is mode 2 with bit $40 set, so two address bytes follow and the
        // entry takes three bytes.
        if (mode >= 2) {
            mon_printf("%c  |   %c  |   %02x | ", b & 0x20 ? 'x' : ' ', b & 0x10 ? 'x' : ' ', mode);
            if (b & 0x40) {
                mon_printf("Memscan=%04x", word);
                address += 3;
            } else {
                address += 1;
            }
        } else if (mode == 0) {
            // The mask drops the interrupt bit from the line count: $70 and $F0 both give 7 + 1 =
            // 8 lines.
            mon_printf("   |      |EMPTY | %02x lines", ((b >> 4) & 7) + 1);
            address += 1;
        } else {
            mon_printf("   |      |JUMP  | to %04x", word);
            if (b & 0x40)
                mon_printf(" and wait for VBI");
            // The jump is shown but not followed; the listing goes on with the bytes behind it
            // until 16 entries are printed.
            address += 3;
        }
        mon_printf("\n");
    }
}

void mon_chip_status()
{
    const chip_register_record& r = chip_regs;
    mon_printf("---------------------- System Control ---------------------------\n");
    mon_printf("DMACTL: %02x  PMBASE: %02x  GRACTL: %02x\n", r.DMACTL, r.PMBASE, r.GRACTL);
    mon_printf("DLISTL: %02x  DLISTH: %02x\n", r.DLISTL, r.DLISTH);
    mon_printf("CHBASE: %02x  PRIOR:  %02x\n", r.CHBASE, r.PRIOR);
    mon_printf("IRQEN: %02x   IRQST:  %02x\n", r.IRQEN, r.IRQST);
    mon_printf("NMIEN: %02x   NMIST:  %02x\n", r.NMIEN, r.NMIST);
    mon_printf("PACTL: %02x   PBCTL:  %02x\n", r.PACTL, r.PBCTL);
    mon_printf("---------------------- Color registers --------------------------\n");
    mon_printf("COLPM0: %02x  COLPM1: %02x  COLPM2: %02x  COLPM3: %02x\n", r.COLPM0, r.COLPM1, r.COLPM2,
               r.COLPM3);
    mon_printf("COLPF0: %02x  COLPF1: %02x  COLPF2: %02x  COLPF3: %02x\n", r.COLPF0, r.COLPF1, r.COLPF2,
               r.COLPF3);
    mon_printf("COLBK : %02x\n", r.COLBK);
}

}  // namespace emu
