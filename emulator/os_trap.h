// OS traps: the escape opcode $FF at patched OS entry points hands the
// routine's work to the emulator (disk sectors through the serial-bus
// routine, the host-file device H:, the device-table patch).
#pragma once

#include <cstdint>

namespace emu {

// Status codes of the OS.
enum os_status : uint8_t {
    OS_DONE = 1,
    OS_UNKNOWN_COMMAND = 132,
    OS_END_OF_FILE = 136,
    OS_NO_ANSWER = 138,
    OS_SECTOR_RANGE = 144,
    // The device could not do what was asked: the disk drive's answer to
    // a sector out of range, H:'s to bytes that could not be written.
    OS_DEVICE_ERROR = 144,
    OS_NOT_AVAILABLE = 146,
    OS_NOT_OPEN = 163,
    OS_FILE_NOT_FOUND = 170,
};

// Called by the escape opcode with cpu_regs holding the registers and
// the PC past the escape byte.
void os_trap();

// Ends a trapped routine as RTS would: the return address is pulled
// from the 6502 stack and the PC set past it.
void os_trap_return();

// Y and the N flag take the status (Z is left alone).
void os_trap_status(uint8_t status);

// The OS's serial routine for disk sectors, served from the device
// control block at $0300 and the drive table.
void os_serial_routine();

}  // namespace emu
