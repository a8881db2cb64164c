// Writer of the emulator's disk images: raw images of 128-byte sectors,
// or images with the 16-byte header in single density (128-byte sectors)
// or double density (256-byte sectors, the first three sectors 128 bytes).
// The demo disk holds files in a small directory of our own in sector 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct disk_image_format {
    int sector_size = 128;  // 128 or 256
    int sectors = 720;
    bool header = true;
    int boot_area = 384;  // double density: bytes of sectors 1 to 3 (384 or 768)
};

// A blank image of the format.
std::vector<uint8_t> disk_image_blank(const disk_image_format& format);

// Offset of a sector (from 1) in an image of the format.
long disk_image_sector_offset(const disk_image_format& format, int sector);
int disk_image_sector_bytes(const disk_image_format& format, int sector);

// Puts bytes (at most the sector's size) into a sector of the image.
void disk_image_put_sector(std::vector<uint8_t>& image, const disk_image_format& format, int sector,
                           const std::vector<uint8_t>& bytes);

// The demo disk's directory, in sector 1: "VD", a file count, then per
// file 16 bytes: first sector (16-bit little-endian), length in bytes
// (16-bit), name in 12 characters padded with blanks. Each file's bytes
// fill whole sectors from sector 4 on.
struct disk_file {
    std::string name;  // 8.3, stored in upper case
    std::vector<uint8_t> bytes;
};
constexpr int DISK_DIRECTORY_ENTRY = 16;
constexpr int DISK_DIRECTORY_FIRST_SECTOR = 4;

// A single-density image with the header holding the files; throws
// std::runtime_error when they do not fit.
std::vector<uint8_t> disk_image_with_files(const std::vector<disk_file>& files);
