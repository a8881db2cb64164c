// Reading the two BMP headers from a resource, and the checks of their
// fields, of the colour table and of the pixel rows' layout.
#include "graphics/bmp/bmp_header.h"

#include <cstdint>

#include "base/byte_order.h"
#include "base/escaped_text.h"
#include "core/exit.h"
#include "graphics/bmp/bmp.h"
#include "platform/common/spool_read.h"

// Reads both headers in file order from the cursor, leaving it just after the information header.
// The fields are picked out by byte offset, so neither struct padding nor the machine's byte order
// matters. Nothing is judged here; the two check functions do that.
bmp_header bmp_read_header(zfile* file, const char* file_name)
{
    uint8_t file_header[BMP_FILE_HEADER_SIZE];
    uint8_t info[BMP_INFO_HEADER_SIZE];
    if (spool_fread(file_header, BMP_FILE_HEADER_SIZE, 1, file) != 1 ||
        spool_fread(info, BMP_INFO_HEADER_SIZE, 1, file) != 1)
        graceful_exitf("error reading %s", escaped_text(file_name).c_str());
    bmp_header h;
    h.pixel_offset = int32_t(le32(file_header + 10));
    h.info_size = le32(info);
    h.width = int32_t(le32(info + 4));
    // Kept signed because a negative height marks rows stored top-down, which
    // bmp_check_pixel_layout refuses.
    h.height = int32_t(le32(info + 8));
    h.bits_per_pixel = le16(info + 14);
    h.compression = le32(info + 16);
    h.colours_used = le32(info + 32);
    return h;
}

// The size is tested first, because the other fields sit at the offsets of that one header layout.
void bmp_check_header(const bmp_header& h, const char* file_name, const char* reader)
{
    if (h.info_size != BMP_INFO_HEADER_SIZE)
        fatal_error("%s: '%s' has a %u-byte information header; only the %d-byte one is read", reader,
                    escaped_text(file_name).c_str(), h.info_size, BMP_INFO_HEADER_SIZE);
    if (h.bits_per_pixel != 8 && h.bits_per_pixel != 24)
        fatal_error("%s: '%s' has %d bits per pixel; only 8 and 24 are read", reader,
                    escaped_text(file_name).c_str(), h.bits_per_pixel);
    // The limit applies only to 8-bit files; a 24-bit file may state any count. A count of 0
    // passes.
    if (!h.is_24_bit() && h.colours_used > uint32_t(MAX_BMP_COLOURS))
        fatal_error("%s: '%s' has %u colours; at most %d are read", reader, escaped_text(file_name).c_str(),
                    h.colours_used, MAX_BMP_COLOURS);
}

// Meant to follow bmp_check_header, which has already limited the depth and the colour count used
// in the sums here.
void bmp_check_pixel_layout(const bmp_header& h, const char* file_name)
{
    if (h.compression != 0)
        fatal_error("load_bitmap: '%s' is compressed (method %u); only uncompressed rows are "
                    "read",
                    escaped_text(file_name).c_str(), h.compression);
    if (h.height < 0)
        fatal_error("load_bitmap: '%s' stores its rows top-down; only bottom-up rows are read",
                    escaped_text(file_name).c_str());
    if (h.width <= 0 || h.height == 0)
        fatal_error("load_bitmap: '%s' has no pixels (%dx%d)", escaped_text(file_name).c_str(), h.width,
                    h.height);
    // Widened before multiplying, since a damaged width times 3 may not fit an int.
    const int64_t row_bytes = int64_t(h.width) * h.bytes_per_source_pixel();
    if (row_bytes > MAX_BMP_ROW_BYTES)
        fatal_error("load_bitmap: '%s' has rows of %lld bytes; at most %d are read",
                    escaped_text(file_name).c_str(), static_cast<long long>(row_bytes), MAX_BMP_ROW_BYTES);
    // BMP rows are padded to 4 bytes, so a multiple of 4 means no padding to skip. A 24-bit
    // picture 10 pixels wide has 30-byte rows and is refused; one 12 wide has 36 and passes.
    if (row_bytes % 4 != 0)
        fatal_error("load_bitmap: '%s' has padded rows (%lld bytes of pixels per row); rows "
                    "must be a multiple of 4 bytes",
                    escaped_text(file_name).c_str(), static_cast<long long>(row_bytes));
    // Each colour-table entry takes 4 bytes: headers of 14 and 40 bytes with 256 entries put the
    // pixels at 1078. Insisting on this offset lets pixels be read straight after the table.
    const int32_t expected = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE + 4 * h.table_entries();
    if (h.pixel_offset != expected)
        fatal_error("load_bitmap: '%s' has its pixels at offset %d; they must follow the "
                    "colour table at offset %d",
                    escaped_text(file_name).c_str(), h.pixel_offset, expected);
}
