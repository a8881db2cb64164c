// Disk drives D1: to D8: on disk-image files and the drives' side of the
// serial bus.
#pragma once

#include <cstdint>
#include <cstdio>

namespace emu {

constexpr int MAX_DRIVES = 8;
constexpr int DRIVE_NAME_SIZE = 200;
constexpr int DISK_HEADER_SIZE = 16;

struct drive_entry {
    char name[DRIVE_NAME_SIZE];
    uint8_t header;   // the image starts with a 16-byte header
    uint8_t density;  // 0 single, 1 large single, 2 double
    uint8_t in_use;
    int32_t sector_count;
    int32_t boot_area;
};

// The drives, index 0 to 7 for D1: to D8:.
struct disk_drive_set {
    drive_entry drive_table[MAX_DRIVES];
};
extern disk_drive_set disk_drives;

// No drive has an image, and the serial bus has nothing pending.
void disk_drives_reset();

// Attaches a disk image to drive index 0-7 (the monitor's commands 1 to
// 4; no drive has an image at start). A file that cannot be read prints
// "%s not found." and leaves the drive as it was. The image is safe from
// the guest's host device from then on.
void drive_attach(const char* name, int drive);

// The offset of a sector in the image; -1 for sector 0, which has no
// place in an image.
long drive_sector_offset(const drive_entry& d, int sector);

// The image opened by name ("rb" or "r+b"); null when it cannot be.
std::FILE* drive_open(const drive_entry& d, const char* mode);

// True when `bytes` bytes from `offset` lie wholly inside the open image,
// which is then positioned at `offset` (sectors past the end of the file
// are refused, not read short).
bool drive_range_in_file(std::FILE* f, long offset, long bytes);

// The drive's 4-byte status frame (its first byte tells the density).
void drive_status_frame(const drive_entry& d, uint8_t frame[4]);

// Checksum of the serial bus: an 8-bit sum with end-around carry.
uint8_t sio_checksum(const uint8_t* bytes, int count);

// The serial bus back to its start-up state (nothing pending).
void sio_reset();

// A byte the 6502 wrote to SEROUT.
void sio_serial_byte(uint8_t value);

// SEROUT was written: the next serial step requests the output-needed
// interrupt.
void sio_output_arm();

// The serial-port step, every eighth scanline.
void serial_tick();

}  // namespace emu
