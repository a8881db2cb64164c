// Disk images for the emulator.
#include "tools/writers/disk_image_writer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// Builds disk images in memory from a format description. Sector numbers start at 1, and one pair
// of functions gives each sector's size and offset; the blank image and the sector writes both
// rely on them, so the two must agree. Files are laid in consecutive sectors of a blank image, and
// a directory in sector 1 points to them. Errors are thrown, so a caller never receives a partly
// filled image.
constexpr int HEADER_SIZE = 16;

}  // namespace

int disk_image_sector_bytes(const disk_image_format& format, int sector)
{
    // The first three sectors hold 128 bytes even when the format's sector size is 256.
    return format.sector_size == 256 && sector >= 4 ? 256 : 128;
}

long disk_image_sector_offset(const disk_image_format& format, int sector)
{
    const long header = format.header ? HEADER_SIZE : 0;
    if (format.sector_size != 256 || sector < 4)
        return long(sector - 1) * 128 + header;
    // Sector 4 starts right at boot_area, past the header if there is one; sector 6 lies 512 bytes
    // further.
    return long(sector - 4) * 256 + format.boot_area + header;
}

std::vector<uint8_t> disk_image_blank(const disk_image_format& format)
{
    // The end of the last sector is the image's whole length, header included.
    const long end =
        disk_image_sector_offset(format, format.sectors) + disk_image_sector_bytes(format, format.sectors);
    std::vector<uint8_t> image(size_t(end), 0);
    if (format.header) {
        // Magic, size in 16-byte paragraphs (three bytes), sector size.
        const long paragraphs = (end - HEADER_SIZE) / 16;
        image[0] = 0x96;
        image[1] = 0x02;
        image[2] = uint8_t(paragraphs);
        image[3] = uint8_t(paragraphs >> 8);
        image[4] = uint8_t(format.sector_size);
        image[5] = uint8_t(format.sector_size >> 8);
        image[6] = uint8_t(paragraphs >> 16);
    }
    return image;
}

void disk_image_put_sector(std::vector<uint8_t>& image, const disk_image_format& format, int sector,
                           const std::vector<uint8_t>& bytes)
{
    const long offset = disk_image_sector_offset(format, sector);
    // Longer input is cut to the sector; shorter input leaves the sector's remaining bytes as they
    // were.
    const size_t n = std::min(bytes.size(), size_t(disk_image_sector_bytes(format, sector)));
    if (sector < 1 || offset < 0 || size_t(offset) + n > image.size())
        throw std::runtime_error("disk image: sector " + std::to_string(sector) + " is not on the disk");
    std::copy_n(bytes.begin(), n, image.begin() + offset);
}

std::vector<uint8_t> disk_image_with_files(const std::vector<disk_file>& files)
{
    const disk_image_format format;
    std::vector<uint8_t> image = disk_image_blank(format);
    std::vector<uint8_t> directory(128, 0);
    directory[0] = 'V';
    directory[1] = 'D';
    directory[2] = uint8_t(files.size());
    if (3 + files.size() * DISK_DIRECTORY_ENTRY > directory.size())
        throw std::runtime_error("disk image: too many files");
    int sector = DISK_DIRECTORY_FIRST_SECTOR;
    for (size_t i = 0; i < files.size(); ++i) {
        const disk_file& f = files[i];
        if (f.bytes.size() > 0xFFFF)
            throw std::runtime_error("disk image: " + f.name + " is too long");
        if (f.name.size() > 12)
            throw std::runtime_error("disk image: " + f.name + " is not an 8.3 name");
        uint8_t* entry = directory.data() + 3 + i * DISK_DIRECTORY_ENTRY;
        entry[0] = uint8_t(sector);
        entry[1] = uint8_t(sector >> 8);
        entry[2] = uint8_t(f.bytes.size());
        entry[3] = uint8_t(f.bytes.size() >> 8);
        for (size_t c = 0; c < 12; ++c)
            entry[4 + c] = c < f.name.size() ? uint8_t(std::toupper(uint8_t(f.name[c]))) : ' ';
        // A 300-byte file takes three sectors of 128, 128 and 44 bytes, and the next file starts
        // in the sector after.
        for (size_t at = 0; at < f.bytes.size(); at += 128, ++sector) {
            if (sector > format.sectors)
                throw std::runtime_error("disk image: the files do not fit");
            const size_t n = std::min<size_t>(128, f.bytes.size() - at);
            disk_image_put_sector(
                image, format, sector,
                std::vector<uint8_t>(f.bytes.begin() + long(at), f.bytes.begin() + long(at + n)));
        }
    }
    disk_image_put_sector(image, format, 1, directory);
    return image;
}
