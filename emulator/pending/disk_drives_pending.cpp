// WAITING FOR ITS OWN WORK: the disk drives and the serial bus are not
// built yet. The drive table exists and stays empty; the serial bus
// neither answers nor raises its interrupts.
#include "emulator/disk_drives.h"

#include <cstring>

namespace emu {

drive_entry drive_table[MAX_DRIVES];

void drive_table_clear()
{
    std::memset(drive_table, 0, sizeof drive_table);
}

void drive_attach(const char*, int) {}
void sio_serial_byte(uint8_t) {}
void sio_output_arm() {}
void serial_tick() {}

} // namespace emu
