// write_screenshot: the draw page as a 24-bit BMP named drel<n>.bmp, its
// colours from the palette or the high-colour masks.
#include "platform/dos/screenshot.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/byte_order.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

namespace {

constexpr int FILE_HEADER_SIZE = 14;
constexpr int INFO_HEADER_SIZE = 40;

// Goes up with every picture attempted, even when the file cannot be opened, so a failed save
// leaves a gap in the numbers.
int screenshot_number = 0;

// The top bits of a channel of a high-colour pixel, as an 8-bit value.
uint8_t channel(uint32_t pixel, int shift, uint32_t mask) { return uint8_t(((pixel << 8) & mask) >> shift); }

}  // namespace

void write_screenshot()
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    // Without a mode or a draw page the sizes and the row pointer below would mean nothing.
    // Returning here also leaves the number unused.
    if (!m.mode_set || !m.target_page_ptr)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "drel%d.bmp", screenshot_number++);
    // Pixel data only: 640x480 gives 921600 bytes, and the two headers add 54 for a file of
    // 921654.
    const uint32_t image_size = uint32_t(3 * m.width * m.height);

    std::vector<uint8_t> bmp;
    bmp.reserve(FILE_HEADER_SIZE + INFO_HEADER_SIZE + image_size);
    bmp.push_back('B');
    bmp.push_back('M');
    append_le32(bmp, FILE_HEADER_SIZE + INFO_HEADER_SIZE + image_size);
    append_le32(bmp, 0);
    append_le32(bmp, FILE_HEADER_SIZE + INFO_HEADER_SIZE);
    append_le32(bmp, INFO_HEADER_SIZE);
    append_le32(bmp, uint32_t(m.width));
    append_le32(bmp, uint32_t(m.height));
    append_le16(bmp, 1);   // planes
    append_le16(bmp, 24);  // bits per pixel
    append_le32(bmp, 0);   // uncompressed
    append_le32(bmp, image_size);
    append_le32(bmp, 0);
    append_le32(bmp, 0);
    append_le32(bmp, 0);
    append_le32(bmp, 0);
    // A positive height in the header means the rows are stored from the bottom up, so the last
    // screen line goes first. Rows are found by bytes_per_line, which may be larger than the
    // visible width.
    for (int y = m.height - 1; y >= 0; --y) {
        const uint8_t* row = m.target_page_ptr + y * m.bytes_per_line;
        for (int x = 0; x < m.width; ++x) {
            if (m.bytes_per_pixel == 1) {
                const uint8_t* colour = platform_common.game_palette[row[x]];
                bmp.insert(bmp.end(), {colour[2], colour[1], colour[0]});
            } else {
                // The low byte comes first in screen memory. channel moves the pixel up 8 bits
                // before masking, so shift and mask must be the pair that vidman_channel_layout
                // worked out for the mode.
                const uint32_t pixel = uint32_t(row[2 * x] | row[2 * x + 1] << 8);
                bmp.insert(bmp.end(), {channel(pixel, m.blue_shift, m.blue_mask),
                                       channel(pixel, m.green_shift, m.green_mask),
                                       channel(pixel, m.red_shift, m.red_mask)});
            }
        }
    }
    std::FILE* file = std::fopen(name, "wb");
    if (!file)
        return;
    std::fwrite(bmp.data(), 1, bmp.size(), file);
    std::fclose(file);
}
