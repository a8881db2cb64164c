// The DOS extender's services and the machine's address space.
//
// Linear addresses are 32-bit, as the extender hands them out. The
// first megabyte is mapped one to one (linear = segment x 16 + offset):
// conventional memory, the BIOS data area at 400h, the VGA window at
// A0000h (64 KB, moved over video memory by VESA 4F05h), text memory at
// B8000h and the video BIOS at C0000h. Physical addresses above it (the
// card's linear frame buffer) become usable after pc_dpmi_map_physical.
// pc_linear_ptr turns a linear range into a host pointer.
#pragma once

#include <cstdint>

// DPMI 0300h real-mode call structure, in its 50-byte layout.
struct pc_real_mode_regs {
    std::uint32_t edi = 0, esi = 0, ebp = 0, reserved = 0;
    std::uint32_t ebx = 0, edx = 0, ecx = 0, eax = 0;
    std::uint16_t flags = 0;
    std::uint16_t es = 0, ds = 0, fs = 0, gs = 0;
    std::uint16_t ip = 0, cs = 0, sp = 0, ss = 0;
};
static_assert(sizeof(pc_real_mode_regs) == 50 || sizeof(pc_real_mode_regs) == 52, "real-mode call structure");

constexpr std::uint16_t PC_FLAG_CARRY = 0x0001;
constexpr std::uint16_t PC_FLAG_ZERO = 0x0040;

// DPMI 0300h: simulates a real-mode interrupt. The machine's BIOS
// answers int 10h (video: modes 03h and 13h, cursor 01h/02h/03h, 0Fh,
// VESA 4F00h-4F09h, DAC 1010h/1012h/1015h/1017h, 1Ah), int 16h
// (keyboard: 00h/10h read, waiting with pc_idle; 01h/11h check, zero
// flag set when empty; 02h shift flags; 05h store), int 1Ah (00h: BIOS
// ticks) and int 2Fh (the multiplex interrupt: under plain DOS no
// Windows answers 1600h or 1684h; in a Windows 95 DOS box, see
// pc_machine_config, 1600h gives AX = 0004h (Windows 4.00) and 1684h
// the API entry point of the sound device 0033h in ES:DI, 0:0 for any
// other device).
// The registers come back in `regs`. False when the service fails (an
// interrupt the machine has no real-mode handler for); BIOS results are
// in the registers (VESA: AX = 004Fh on success).
bool pc_dpmi_real_mode_interrupt(int number, pc_real_mode_regs& regs);

// DPMI 0100h: allocates conventional memory. On success the block's
// real-mode segment and its selector (here: the same number) are set;
// the block's linear address is segment x 16. False when no block of
// that size is free. 0101h frees a block by its selector.
bool pc_dpmi_allocate_dos_memory(std::uint32_t paragraphs, std::uint16_t& segment, std::uint16_t& selector);
bool pc_dpmi_free_dos_memory(std::uint16_t selector);

// DPMI 0800h: maps `size` bytes at a physical address into the linear
// address space. Only physical memory that exists can be mapped (the
// first megabyte and the card's linear frame buffer; a range that runs
// past the end of video memory is cut there). False when the address is
// unknown.
bool pc_dpmi_map_physical(std::uint32_t physical, std::uint32_t size, std::uint32_t& linear);

// Host pointer of `size` bytes at a linear address; null when any part
// of the range is not mapped.
std::uint8_t* pc_linear_ptr(std::uint32_t linear, std::uint32_t size = 1);
