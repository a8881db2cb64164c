// The drive table, attaching disk images and the sector layout of the
// images (raw 128-byte sectors, or a 16-byte header giving the sector
// size, with the first three sectors of a double-density image short).
#include "emulator/disk_drives.h"


#include "emulator/os/host_device.h"
#include "host/data_files.h"

namespace emu {

disk_drive_set disk_drives;

namespace {

constexpr long LARGE_IMAGE_BYTES = 100000;
constexpr long SHORT_BOOT_IMAGE_BYTES = 183952;

long file_length(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(f);
}

}  // namespace

void disk_drives_reset()
{
    disk_drives = {};
    sio_reset();
}

void drive_attach(const char* name, int drive)
{
    if (drive < 0 || drive >= MAX_DRIVES)
        return;
    std::FILE* f = host_fopen(name, "rb");
    if (!f) {
        std::printf("%s not found.\n", name);
        return;
    }
    // First: a guest's slot that was writing the file is closed, its
    // bytes in the file, before the image is measured.
    hdev_protect(f);
    drive_entry& d = disk_drives.drive_table[drive];
    std::snprintf(d.name, sizeof d.name, "%s", name);

    uint8_t head[DISK_HEADER_SIZE] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    const long length = file_length(f);
    std::fclose(f);

    d.boot_area = 0;
    d.density = length > LARGE_IMAGE_BYTES ? 1 : 0;
    if (got >= 2 && head[0] == 0x96 && head[1] == 0x02) {
        d.header = 1;
        int sector_size = head[4] | (head[5] << 8);
        if (sector_size == 256)
            d.density = 2;
        if (sector_size == 0)
            sector_size = 128;
        d.sector_count = int32_t(length / sector_size);
        if (d.density == 2) {
            d.boot_area = length == SHORT_BOOT_IMAGE_BYTES ? 384 : 768;
            d.sector_count += 2;
        }
    } else {
        d.header = 0;
        d.sector_count = int32_t(length / 128);
    }
    d.in_use = 1;
}

void drive_status_frame(const drive_entry& d, uint8_t frame[4])
{
    frame[0] = d.density == 0 ? 0x10 : d.density == 1 ? 0x90 : 0x30;
    frame[1] = 0;
    frame[2] = 0xE0;
    frame[3] = 0;
}

long drive_sector_offset(const drive_entry& d, int sector)
{
    if (sector < 1)
        return -1;
    if (!d.header)
        return long(sector - 1) * 128;
    if (d.density != 2 || sector < 4)
        return long(sector - 1) * 128 + DISK_HEADER_SIZE;
    return long(sector - 4) * 256 + d.boot_area + DISK_HEADER_SIZE;
}

std::FILE* drive_open(const drive_entry& d, const char* mode)
{
    if (!d.in_use)
        return nullptr;
    return host_fopen(d.name, mode);
}

bool drive_range_in_file(std::FILE* f, long offset, long bytes)
{
    if (offset < 0 || bytes < 0)
        return false;
    const long length = file_length(f);
    return length >= 0 && offset + bytes <= length && std::fseek(f, offset, SEEK_SET) == 0;
}

}  // namespace emu
