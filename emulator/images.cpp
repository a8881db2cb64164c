// Loading the OS ROM image, the RAM image and binary-load files.
#include "emulator/images.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "emulator/emu_exit.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/os/host_device.h"
#include "emulator/os_image_constants.h"
#include "host/data_files.h"

namespace emu {

namespace {

// The whole file, or nothing when it cannot be opened. The file is one
// of the emulator's images from then on, which H: never writes.
bool read_file(const char* name, std::vector<uint8_t>& out)
{
    std::FILE* f = host_fopen(name, "rb");
    if (!f)
        return false;
    hdev_protect(f);
    out.clear();
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

}  // namespace

bool os_image_check(std::span<const uint8_t> image)
{
    if (image.size() < size_t(OS_CHECK_BYTES))
        return false;
    uint32_t sum = 0;
    uint8_t xor_value = 0;
    for (int i = 0; i < OS_CHECK_BYTES; ++i) {
        sum += image[size_t(i)];
        xor_value ^= image[size_t(i)];
    }
    return sum == OS_IMAGE_SUM && xor_value == OS_IMAGE_XOR;
}

void load_rom_ram_images()
{
    std::vector<uint8_t> bytes;
    if (!read_file(OS_IMAGE_FILE, bytes))
        emu_fatal(std::string("Cannot open the OS image ") + OS_IMAGE_FILE + ".");
    if (bytes.size() < size_t(OS_IMAGE_SIZE))
        emu_fatal(std::string("The OS image ") + OS_IMAGE_FILE + " is too short.");
    if (!os_image_check(bytes))
        emu_fatal(std::string("The OS image ") + OS_IMAGE_FILE + " fails its check.");
    std::memcpy(emu_state.os_image.data(), bytes.data(), OS_IMAGE_SIZE);

    if (!read_file(RAM_IMAGE_FILE, bytes))
        emu_fatal(std::string("Cannot open the RAM image ") + RAM_IMAGE_FILE + ".");
    if (bytes.size() < size_t(RAM_IMAGE_SIZE))
        emu_fatal(std::string("The RAM image ") + RAM_IMAGE_FILE + " is too short.");
    std::memcpy(memory.mem, bytes.data(), RAM_IMAGE_SIZE);
}

void load_binary_segments(std::span<const uint8_t> bytes)
{
    size_t pos = 0;
    while (pos + 6 <= bytes.size()) {
        const uint8_t* h = bytes.data() + pos;
        int start, end;
        if (h[1] == 0xFF) {
            // Segment marker $FFFF, then start and end.
            start = h[2] | (h[3] << 8);
            end = h[4] | (h[5] << 8);
            pos += 6;
        } else {
            // No marker: the last two header bytes already are data.
            start = h[0] | (h[1] << 8);
            end = h[2] | (h[3] << 8);
            pos += 4;
        }
        if (end < start)
            continue;
        size_t count = std::min(size_t(end - start + 1), bytes.size() - pos);
        std::memcpy(memory.mem + start, bytes.data() + pos, count);
        pos += count;
    }
}

void load_binary_file()
{
    std::vector<uint8_t> bytes;
    if (!read_file(BINARY_LOAD_FILE, bytes))
        emu_fatal(std::string("Error loading '") + BINARY_LOAD_FILE + "' (not found)!");
    load_binary_segments(bytes);
}

}  // namespace emu
