// The reader of driver image headers.
#include "kits/sound/driver_image.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "base/byte_order.h"

// Reads the header of a driver image into a record, which is reset first. Only a short image or a
// foreign signature fails the parse; an I/O list or a name outside the image just leaves its
// fields at their defaults.
bool driver_image_parse(const uint8_t* bytes, std::size_t size, driver_image& out, std::string& error)
{
    out = driver_image{};
    if (!bytes || size < DRIVER_HEADER_SIZE) {
        error = "driver image too short";
        return false;
    }
    const char* signature = reinterpret_cast<const char*>(bytes);
    if (strncasecmp(signature, "AIL3DIG", 7) == 0)
        out.kind = driver_kind::digital;
    else if (strncasecmp(signature, "AIL3MDI", 7) == 0)
        out.kind = driver_kind::midi;
    else {
        error = "not a driver image";
        return false;
    }
    out.version = le32(bytes + 8);
    out.io_configurations = le16(bytes + 16);
    const uint32_t list = le32(bytes + 12);
    // The first configuration must lie whole inside the image, or first_io_known stays false.
    if (out.io_configurations > 0 && (list >> 16) == 0 && (list & 0xFFFF) + sizeof(ail_io_parms) <= size) {
        const uint8_t* p = bytes + (list & 0xFFFF);
        out.first_io.io_address = int16_t(le16(p));
        out.first_io.irq = int16_t(le16(p + 2));
        out.first_io.dma_8_bit = int16_t(le16(p + 4));
        out.first_io.dma_16_bit = int16_t(le16(p + 6));
        out.first_io_known = true;
    }
    if (out.version >= DRIVER_NAMED_VERSION && size > DRIVER_NAME_OFFSET) {
        // A name without a NUL ends at its field or at the image's end: an image of 200 bytes
        // leaves room for 14.
        const std::size_t room = std::min(size - DRIVER_NAME_OFFSET, DRIVER_NAME_SIZE);
        const char* name = reinterpret_cast<const char*>(bytes + DRIVER_NAME_OFFSET);
        out.device_name.assign(name, strnlen(name, room));
    }
    return true;
}
