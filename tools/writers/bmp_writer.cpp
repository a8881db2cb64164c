// The bytes of a BMP file from an image record: the two headers, the
// colour table and the pixels, each field as the record gives it.
#include "tools/writers/bmp_writer.h"

#include "base/byte_order.h"

namespace {

constexpr uint32_t FILE_HEADER_SIZE = 14;
constexpr uint32_t PIXELS_PER_METRE = 2835;  // 72 dots per inch

}  // namespace

std::vector<uint8_t> bmp_file_bytes(const bmp_image& image)
{
    const uint32_t table_bytes = uint32_t(image.table.size()) * 4;
    const uint32_t offset = image.pixel_offset >= 0 ? uint32_t(image.pixel_offset)
                                                    : FILE_HEADER_SIZE + image.info_size + table_bytes;
    std::vector<uint8_t> out{'B', 'M'};
    append_le32(out, offset + uint32_t(image.pixels.size()));
    append_le32(out, 0);
    append_le32(out, offset);
    append_le32(out, image.info_size);
    append_le32(out, uint32_t(image.width));
    append_le32(out, uint32_t(image.height));
    append_le16(out, 1);  // planes
    append_le16(out, image.bits);
    append_le32(out, image.compression);
    append_le32(out, uint32_t(image.pixels.size()));
    append_le32(out, PIXELS_PER_METRE);
    append_le32(out, PIXELS_PER_METRE);
    append_le32(out, image.colours_used);
    append_le32(out, 0);
    out.resize(out.size() + (image.info_size > 40 ? image.info_size - 40 : 0), 0);
    for (const auto& c : image.table)
        out.insert(out.end(), {c[2], c[1], c[0], 0});
    out.resize(offset, 0);
    out.insert(out.end(), image.pixels.begin(), image.pixels.end());
    return out;
}
