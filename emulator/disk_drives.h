// Disk drives D1: to D8: on disk-image files and the drives' side of the
// serial bus.
#pragma once

#include <cstdint>

namespace emu {

constexpr int MAX_DRIVES = 8;
constexpr int DRIVE_NAME_SIZE = 200;

struct drive_entry {
    char name[DRIVE_NAME_SIZE];
    uint8_t header;     // the image starts with a 16-byte header
    uint8_t density;    // 0 single, 1 large single, 2 double
    uint8_t in_use;
    int32_t sector_count;
    int32_t boot_area;
};

extern drive_entry drive_table[MAX_DRIVES];

// Empties the drive table: no drive has an image.
void drive_table_clear();

// Attaches a disk image to drive index 0-7.
void drive_attach(const char* name, int drive);

// A byte the 6502 wrote to SEROUT.
void sio_serial_byte(uint8_t value);

// SEROUT was written: the next serial step requests the output-needed
// interrupt.
void sio_output_arm();

// The serial-port step, every eighth scanline.
void serial_tick();

} // namespace emu
