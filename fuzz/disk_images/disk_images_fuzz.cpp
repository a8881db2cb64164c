// The emulator's disk images: the input is attached to drive D1: and its
// sectors are read and written through the OS's serial routine and over
// the serial bus byte by byte, at the first, boundary and last sectors
// and at sector numbers the input's own bytes name.
#include <cstring>
#include <span>
#include <string>

#include "emulator/chips/chip_regs.h"
#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/os_trap.h"
#include "fuzz/support/fuzz_support.h"

using namespace emu;

namespace {

constexpr const char* IMAGE = "fuzz.atr";

void serial_routine(uint8_t command, int sector, int buffer, int bytes)
{
    memory.mem[0x0300] = 0x31;
    memory.mem[0x0301] = 1;
    memory.mem[0x0302] = command;
    memory.mem[0x0304] = uint8_t(buffer), memory.mem[0x0305] = uint8_t(buffer >> 8);
    memory.mem[0x0308] = uint8_t(bytes), memory.mem[0x0309] = uint8_t(bytes >> 8);
    memory.mem[0x030A] = uint8_t(sector), memory.mem[0x030B] = uint8_t(sector >> 8);
    // A return address on the stack, as the 6502's JSR leaves it.
    cpu_regs.S = 0xFD;
    memory.mem[0x01FE] = 0x02, memory.mem[0x01FF] = 0x20;
    os_serial_routine();
}

void bus_command(uint8_t command, int sector, int data_bytes)
{
    const uint8_t frame[] = {0x31, command, uint8_t(sector), uint8_t(sector >> 8), 0};
    mem_store(0xD20E, 0x38);
    for (uint8_t b : frame)
        sio_serial_byte(b);
    for (int i = 0; i < data_bytes; ++i)
        sio_serial_byte(uint8_t(i));
    for (int i = 0; i < 300; ++i) {
        chip_regs.IRQST |= 0x20;
        serial_tick();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file(IMAGE, fuzz_bytes(data, size));
    emu_state_reset();
    hw_init();
    drive_attach(IMAGE, 0);
    const drive_entry& d = disk_drives.drive_table[0];
    int sectors[] = {
        0, 1, 3, 4, 5, d.sector_count, d.sector_count + 1, 0xFFFF, size > 8 ? data[7] | (data[8] << 8) : 2};
    for (int sector : sectors) {
        serial_routine('R', sector, 0x4000, 256);
        serial_routine('R', sector, 0xFF80, 0xFFFF);
        serial_routine('S', sector, 0xFFFE, 0xFFFF);
        bus_command('R', sector, 0);
        bus_command('S', sector, 0);
    }
    serial_routine('W', 1, 0x4000, 128);
    bus_command('W', 4, 300);
    bus_command('W', d.sector_count, 129);
    sio_reset();
    return 0;
}
