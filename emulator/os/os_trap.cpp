// The trap dispatch: the escape opcode's address selects the routine the
// emulator serves in place of the OS.
#include "emulator/os_trap.h"

#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/os/host_device.h"

namespace emu {

namespace {

constexpr int HATABS_SECOND_LETTER = 0x031D;

struct trap_entry {
    int address_os_type_1;
    int address_os_type_0;
    void (*serve)();
};

void device_table_patch()
{
    memory.mem[HATABS_SECOND_LETTER] = 'H';
    os_trap_return();
}

// The first address counts when os_type is nonzero, the second when it is zero; each is that of
// the escape byte itself. An entry with the same address twice sits at one place in both.
const trap_entry trap_table[] = {
    {0xE44C, 0xE44C, device_table_patch}, {0xEF4B, 0xFCE5, os_trap_return},
    {0xEF4C, 0xFCE6, hdev_open},          {0xEFD6, 0xFD7A, hdev_get},
    {0xF010, 0xFDB4, hdev_put},           {0xF028, 0xFDCC, hdev_status},
    {0xF02B, 0xFDCF, hdev_close},         {0xC933, 0xC933, os_serial_routine},
    {0xE959, 0xE959, os_serial_routine},
};

}  // namespace

void os_trap_return()
{
    // S wraps within page 1 and the low byte comes off first. JSR pushes the address of its own
    // last byte, hence the final + 1: pulled bytes 0x12, 0x34 give PC 0x3413.
    cpu_regs.S = uint8_t(cpu_regs.S + 1);
    const int low = memory.mem[0x100 + cpu_regs.S];
    cpu_regs.S = uint8_t(cpu_regs.S + 1);
    const int high = memory.mem[0x100 + cpu_regs.S];
    cpu_regs.PC = ((high << 8 | low) + 1) & 0xFFFF;
}

void os_trap_status(uint8_t status)
{
    cpu_regs.Y = status;
    // Every error code in os_status is 132 or more, so bit 7 is set for errors and clear for
    // OS_DONE.
    cpu_regs.N = status;
}

void os_trap()
{
    random_publish();  // the routines read the program's memory
    const int escape_address = (cpu_regs.PC - 1) & 0xFFFF;
    const bool small_os = emu_state.emu_options.os_type != 0;
    if (small_os)
        memory.mem[HATABS_SECOND_LETTER] = 'H';
    // An address that matches no entry changes no register: execution goes on at the byte after
    // the escape.
    for (const trap_entry& t : trap_table) {
        if ((small_os ? t.address_os_type_1 : t.address_os_type_0) == escape_address) {
            t.serve();
            return;
        }
    }
}

}  // namespace emu
