// The OS's serial routine for disk sectors, served at sector level from
// the device control block and the drive table.
#include <cstdio>

#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/memory_map.h"
#include "emulator/os_trap.h"

namespace emu {

namespace {

constexpr int DCB = 0x0300;
constexpr int DUNIT = 0x0301, DCOMND = 0x0302, DSTATS = 0x0303;
constexpr int DBUFLO = 0x0304, DBYTLO = 0x0308, DAUX1 = 0x030A;
constexpr uint8_t DISK_DEVICE = 0x31;

// Transfers stop at the end of the 6502's memory.
int bytes_to_memory_end(int address, int count)
{
    // With a MEM_SIZE of 0x10000, a buffer at 0xFFF0 and a count of 128 give 16.
    return count < MEM_SIZE - address ? count : MEM_SIZE - address;
}

uint8_t sector_read(const drive_entry& d, int sector, int buffer, int count)
{
    if (sector < 1 || sector > d.sector_count)
        return OS_SECTOR_RANGE;
    std::FILE* f = drive_open(d, "rb");
    if (!f)
        return OS_NOT_AVAILABLE;
    const int n = bytes_to_memory_end(buffer, count);
    uint8_t status = OS_DONE;
    // Checked before the read, so that a sector beyond the end of a short image is reported as out
    // of range and leaves the guest's buffer untouched.
    if (!drive_range_in_file(f, drive_sector_offset(d, sector), n))
        status = OS_SECTOR_RANGE;
    else if (std::fread(memory.mem + buffer, 1, size_t(n), f) != size_t(n))
        status = OS_NOT_AVAILABLE;
    std::fclose(f);
    return status;
}

uint8_t sector_write(const drive_entry& d, int sector, int buffer, int count)
{
    if (sector < 1 || sector > d.sector_count)
        return OS_SECTOR_RANGE;
    std::FILE* f = drive_open(d, "r+b");
    if (!f)
        return OS_NOT_AVAILABLE;  // write-protected or gone
    const int n = bytes_to_memory_end(buffer, count);
    uint8_t status = OS_DONE;
    if (!drive_range_in_file(f, drive_sector_offset(d, sector), n))
        status = OS_SECTOR_RANGE;
    else if (std::fwrite(memory.mem + buffer, 1, size_t(n), f) != size_t(n))
        status = OS_NOT_AVAILABLE;
    // Buffered bytes may reach the disk only at the close, so a failure here fails the write too;
    // an error found earlier keeps its own code.
    if (std::fclose(f) != 0 && status == OS_DONE)
        status = OS_NOT_AVAILABLE;
    return status;
}

uint8_t drive_status(const drive_entry& d, int buffer, int count)
{
    std::FILE* f = drive_open(d, "rb");
    if (!f)
        return OS_NO_ANSWER;
    // The open only proves that the image is there; nothing is read from it.
    std::fclose(f);
    uint8_t frame[4];
    drive_status_frame(d, frame);
    // The count is rounded up to whole four-byte frames, then cut at the end of memory: 5 becomes
    // 8, so the frame is stored twice, and 0 stores nothing.
    const int n = bytes_to_memory_end(buffer, (count + 3) / 4 * 4);
    for (int i = 0; i < n; ++i)
        memory.mem[buffer + i] = frame[i % 4];
    return OS_DONE;
}

uint8_t serve()
{
    if (memory.mem[DCB] != DISK_DEVICE)
        return OS_NOT_AVAILABLE;
    const int unit = memory.mem[DUNIT];
    if (unit < 1 || unit > MAX_DRIVES)
        return OS_NO_ANSWER;
    // Units count from 1, the table from 0; the check above keeps the index within the table.
    const drive_entry& d = disk_drives.drive_table[unit - 1];
    const int sector = mem_word(DAUX1);
    const int buffer = mem_word(DBUFLO);
    const int count = mem_word(DBYTLO);
    switch (memory.mem[DCOMND]) {
    case 'R':
    case 'r': return sector_read(d, sector, buffer, count);
    case 'W':
    // Both write commands do the same; neither reads the sector back to compare.
    case 'P': return sector_write(d, sector, buffer, count);
    case 'S': return drive_status(d, buffer, count);
    // One byte is stored, whatever the count asks for.
    case '?': memory.mem[buffer] = 9; return OS_DONE;
    default: return OS_UNKNOWN_COMMAND;
    }
}

}  // namespace

void os_serial_routine()
{
    const uint8_t status = serve();
    // Stored after the transfer, so that sector data read over this address cannot replace the
    // status.
    memory.mem[DSTATS] = status;
    os_trap_status(status);
    os_trap_return();
}

}  // namespace emu
