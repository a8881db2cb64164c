// Loading a BMP file into the screen's pixel format: palette indices
// through the inverse colour map (or dithered) in 8-bit modes, packed
// pixels in high-colour modes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "graphics/bmp/bmp.h"
#include "graphics/bmp/bmp_file.h"
#include "graphics/bmp/bmp_header.h"
#include "graphics/bmp/dither.h"
#include "graphics/video/vidsys.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

namespace {

// The palette, inverse map and pixel format a load converts with.
struct conversion_tables {
    const uint8_t* inverse_map;
    const uint8_t (*palette)[4];
    vidsys_pixel_format format;
    pixel_depth depth;
    int bytes_per_pixel;
};

conversion_tables tables_in_use(int saved_tables)
{
    conversion_tables t;
    if (saved_tables) {
        t.inverse_map = vidsys_saved_inverse_colormap();
        t.palette = vidsys_saved_game_palette();
        t.format = *vidsys_saved_pixel_format();
    } else {
        const vidman_mode_record& m = platform_common.vidman_mode_info;
        t.inverse_map = platform_common.inverse_colormap;
        t.palette = platform_common.game_palette;
        t.format = {m.red_shift,  m.green_shift, m.blue_shift, m.red_mask,
                    m.green_mask, m.blue_mask,   m.low_colour, m.mode_set ? m.high_colour : 0};
    }
    // The pixel block is sized, and the bitmap's depth named, by the same
    // format the pixels are packed in, so the three can never disagree.
    t.depth =
        pixel_depth_of(t.format.high_colour, t.format.red_mask, t.format.green_mask, t.format.blue_mask);
    t.bytes_per_pixel = pixel_depth_bytes(t.depth);
    return t;
}

uint16_t pack_pixel(const vidsys_pixel_format& f, uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t((((r << f.red_shift) & f.red_mask) | ((g << f.green_shift) & f.green_mask) |
                     ((b << f.blue_shift) & f.blue_mask)) >>
                    8);
}

}  // namespace

bitmap* load_bitmap(const char* name, int upright, int black_transparent, int dither, int saved_tables)
{
    const conversion_tables t = tables_in_use(saved_tables);
    bmp_file file(name, "load_bitmap");
    const char* file_name = file.file_name();
    const bmp_header h = bmp_read_header(file.handle(), file_name);
    bmp_check_header(h, file_name, "load_bitmap");
    bmp_check_pixel_layout(h, file_name);

    const int width = h.width, height = h.height;
    const int source_bpp = h.bytes_per_source_pixel();
    const int row_bytes = width * source_bpp;

    // Colour table as {red, green, blue}; entries past the table are black.
    uint8_t colours[MAX_BMP_COLOURS][3] = {};
    const int entries = h.table_entries();
    if (entries > 0) {
        uint8_t table[MAX_BMP_COLOURS * 4];
        file.read(table, entries * 4);
        for (int i = 0; i < entries; ++i) {
            colours[i][0] = table[4 * i + 2];
            colours[i][1] = table[4 * i + 1];
            colours[i][2] = table[4 * i];
        }
    }
    // A file shorter than its rows ends as the short read would, before
    // the pixel block is allocated.
    const long long left = file.bytes_left();
    if (left >= 0 && static_cast<long long>(row_bytes) * height > left)
        graceful_exitf("error reading %s", escaped_text(file_name).c_str());

    const bool eight_bit_mode = t.bytes_per_pixel == 1;
    // A picture in the game's own palette keeps its indices. The entries
    // outside the platform's palette range are the system's (Windows:
    // black and white), never the picture's: those alone are looked up,
    // so the picture shows as it does where the range is the whole
    // palette. A 5-5-5 lookup of every pixel would turn colours that
    // share a cell into one.
    bool copy_rows = false;
    uint8_t kept_index[MAX_BMP_COLOURS] = {};
    if (eight_bit_mode && !h.is_24_bit() && entries == MAX_BMP_COLOURS) {
        const vidman_palette_range range = vidman_get_palette_range();
        copy_rows = true;
        for (int i = range.first; i <= range.last && copy_rows; ++i)
            copy_rows = std::memcmp(colours[i], t.palette[i], 3) == 0;
        for (int i = 0; i < MAX_BMP_COLOURS; ++i) {
            const uint8_t* c = colours[i];
            const bool in_range = i >= range.first && i <= range.last;
            kept_index[i] =
                in_range ? uint8_t(i) : t.inverse_map[(c[0] >> 3) * 1024 + (c[1] >> 3) * 32 + (c[2] >> 3)];
        }
    }

    std::unique_ptr<bitmap, void (*)(bitmap*)> owned(bitmap_alloc(width, height, t.depth), free_bitmap);
    bitmap* b = owned.get();
    std::vector<uint8_t> row(MAX_BMP_ROW_BYTES);
    std::vector<uint8_t> rgb(size_t(width) * 3);
    row_ditherer ditherer(dither && eight_bit_mode ? width : 0, black_transparent, t.inverse_map, t.palette);

    for (int i = 0; i < height; ++i) {
        file.read(row.data(), row_bytes);
        const int dest_row = upright ? height - 1 - i : i;
        uint8_t* dest = b->pixels + size_t(dest_row) * size_t(width) * size_t(t.bytes_per_pixel);

        if (eight_bit_mode && copy_rows && !dither && !black_transparent) {
            for (int x = 0; x < width; ++x)
                dest[x] = kept_index[row[x]];
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint8_t* c = h.is_24_bit() ? nullptr : colours[row[x]];
            rgb[3 * x] = c ? c[0] : row[3 * x + 2];
            rgb[3 * x + 1] = c ? c[1] : row[3 * x + 1];
            rgb[3 * x + 2] = c ? c[2] : row[3 * x];
        }
        if (eight_bit_mode && dither) {
            ditherer.dither_row(rgb.data(), dest);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t r = rgb[3 * x], g = rgb[3 * x + 1], bl = rgb[3 * x + 2];
            const bool transparent = black_transparent && (r | g | bl) == 0;
            if (eight_bit_mode) {
                dest[x] =
                    transparent ? KEY_COLOUR_8 : t.inverse_map[(r >> 3) * 1024 + (g >> 3) * 32 + (bl >> 3)];
            } else {
                const uint16_t p = transparent ? KEY_COLOUR_16 : pack_pixel(t.format, r, g, bl);
                std::memcpy(dest + 2 * x, &p, 2);
            }
        }
    }
    return owned.release();
}
