// The scaled blitter: step tables turn scaling into one table lookup per
// pixel; 8-bit pages shade through shade_table, 16-bit pages scale each
// channel through the channel scale table.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/exit.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bitmap/blit_size.h"
#include "graphics/bitmap/channel_scale.h"
#include "graphics/bitmap/step_table.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

namespace {

// Scratch for one draw: draw_scaled_pixels rewrites the start of both tables on each call, after
// holding the drawn size to MAX_BLIT_SIZE. The tables are shared, so draws must run one at a time.
int32_t column_table[MAX_BLIT_SIZE];
int32_t row_table[MAX_BLIT_SIZE];

// Both ends are inclusive. They index the column table only; the dst handed to a row function
// already points at the first drawn column.
struct span {
    int first;  // first drawn column, relative to the rectangle's left edge
    int last;
};

// The plain copy of either depth, four pixels a pass.
template <typename Pixel> void copy_row(Pixel* dst, const Pixel* src, const int32_t* cols, span s)
{
    int c = s.first;
    // A pass needs four columns left in the span. For columns 0 to 5 one pass copies 0..3 and the
    // loop below copies 4 and 5.
    for (; c + 3 <= s.last; c += 4, dst += 4) {
        dst[0] = src[cols[c]];
        dst[1] = src[cols[c + 1]];
        dst[2] = src[cols[c + 2]];
        dst[3] = src[cols[c + 3]];
    }
    for (; c <= s.last; ++c)
        *dst++ = src[cols[c]];
}

// 8-bit rows: a straight copy, a copy through one column of shade_table,
// each with or without the key.
void blit_row8(uint8_t* dst, const uint8_t* src, const int32_t* cols, span s, const uint8_t* shade, int key)
{
    if (!key && !shade) {
        copy_row(dst, src, cols, s);
    } else if (!key) {
        int c = s.first;
        for (; c + 3 <= s.last; c += 4, dst += 4) {
            // shade already points at the column for the wanted darkness, so the pixel value times
            // 256 steps to its row in that column.
            dst[0] = shade[size_t(src[cols[c]]) << 8];
            dst[1] = shade[size_t(src[cols[c + 1]]) << 8];
            dst[2] = shade[size_t(src[cols[c + 2]]) << 8];
            dst[3] = shade[size_t(src[cols[c + 3]]) << 8];
        }
        for (; c <= s.last; ++c)
            *dst++ = shade[size_t(src[cols[c]]) << 8];
    } else {
        for (int c = s.first; c <= s.last; ++c, ++dst) {
            const uint8_t p = src[cols[c]];
            // The key is compared with the source pixel before shading, so a pixel that merely
            // shades to the key value is still drawn. Skipped pixels leave the page as it was,
            // while dst still moves on.
            if (p == KEY_COLOUR_8)
                continue;
            *dst = shade ? shade[size_t(p) << 8] : p;
        }
    }
}

// One channel of the 16-bit format: where its field sits in a pixel and
// what each field value becomes at the draw's level.
struct channel_map {
    int position;
    uint32_t field_mask;  // (1 << width) - 1
    uint16_t out[256];
};

// Precomputes the scaled field for each value a channel can hold, so that shading costs one lookup
// per channel. With mask 0xF80000, shift 16 and level 32, field value 31 unpacks to 248, scales to
// 124 and packs to 0x7800, which is field value 15 in place.
void build_channel_map(channel_map& map, int shift, uint32_t mask, int level)
{
    const int width = std::popcount(mask);
    // The mode's masks sit 8 bits above the pixel's own bits, hence the 8 taken off here and the
    // shifts by 8 below. An empty mask gets position 0 and field mask 0, so its only entry is 0
    // and the channel adds nothing.
    map.position = mask ? std::countr_zero(mask) - 8 : 0;
    map.field_mask = width ? (1u << width) - 1 : 0;
    // This writes field_mask + 1 entries, so out has room for fields of up to 8 bits.
    for (uint32_t v = 0; v <= map.field_mask; ++v) {
        // The field value back in 0..255 as the mode packs it, scaled,
        // packed again.
        const uint32_t p8 = (v << map.position) << 8;
        const uint32_t c = shift >= 0 && shift < 32 ? (p8 & mask) >> shift : 0;
        const uint32_t scaled = channel_scale[level][c & 0xFF];
        map.out[v] = uint16_t(((scaled << shift) & mask) >> 8);
    }
}

struct pixel16_shader {
    channel_map red;
    channel_map green;
    channel_map blue;

    // Each map entry is already in its place within the pixel, so the three are simply joined.
    // Bits that belong to no mask are dropped.
    uint16_t operator()(uint16_t p) const
    {
        return uint16_t(red.out[(p >> red.position) & red.field_mask] |
                        green.out[(p >> green.position) & green.field_mask] |
                        blue.out[(p >> blue.position) & blue.field_mask]);
    }
};

// A null shader means full brightness: pixels are copied unchanged, still subject to the key.
void blit_row16(uint16_t* dst, const uint16_t* src, const int32_t* cols, span s, const pixel16_shader* shader,
                int key)
{
    if (!key && !shader) {
        copy_row(dst, src, cols, s);
    } else if (!key) {
        for (int c = s.first; c <= s.last; ++c)
            *dst++ = (*shader)(src[cols[c]]);
    } else {
        for (int c = s.first; c <= s.last; ++c, ++dst) {
            const uint16_t p = src[cols[c]];
            if (p == KEY_COLOUR_16)
                continue;
            *dst = shader ? (*shader)(p) : p;
        }
    }
}

uint8_t* locked_target(uint8_t* target, const char* fatal_text)
{
    if (target)
        return target;
    if (!platform_common.vidman_mode_info.target_page_ptr)
        graceful_exit(fatal_text);
    return platform_common.vidman_mode_info.target_page_ptr;
}

}  // namespace

// The rectangle x0..x1, y0..y1 places the whole picture, and the clip rectangle only picks the
// part that is written. The step tables therefore cover the full drawn size, and a clipped picture
// samples the same pixels as an unclipped one. All edges are inclusive, and the clip must lie
// within the target page because nothing else bounds the writes.
void draw_scaled_pixels(const uint8_t* pixels, int source_width, int source_height, int x0, int y0, int x1,
                        int y1, uint8_t* target, int bytes_per_line, int bytes_per_pixel, int clip_x0,
                        int clip_y0, int clip_x1, int clip_y1, float intensity, int mirror_x, int mirror_y,
                        int key)
{
    if (clip_x1 < x0 || x1 < clip_x0 || clip_y1 < y0 || y1 < clip_y0)
        return;
    // The subtraction is widened first, since the distance between two int edges may not fit an
    // int.
    const int64_t drawn_w = int64_t(x1) - x0 + 1, drawn_h = int64_t(y1) - y0 + 1;
    if (drawn_w > MAX_BLIT_SIZE || drawn_h > MAX_BLIT_SIZE || drawn_w < 1 || drawn_h < 1)
        return;
    // A source without pixels has nothing to sample.
    if (!pixels || source_width < 1 || source_height < 1)
        return;
    if (bytes_per_pixel != 1 && bytes_per_pixel != 2)
        return;
    // Asked for only after the early returns, so a draw that shows nothing does not need a locked
    // page.
    target = locked_target(target, "draw_scaled_pixels: target page is not locked!\n");

    build_step_table(column_table, source_width, int(drawn_w), mirror_x);
    build_step_table(row_table, source_height, int(drawn_h), mirror_y);

    const int first_x = std::max(x0, clip_x0), last_x = std::min(x1, clip_x1);
    const int first_y = std::max(y0, clip_y0), last_y = std::min(y1, clip_y1);
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(intensity >= 0.0f))
        intensity = 0.0f;
    intensity = std::min(intensity, 1.0f);
    // With x0 at -10 and the clip starting at 0, the first column is 10: the hidden columns are
    // skipped in the table, not squeezed.
    const span columns{first_x - x0, last_x - x0};

    if (bytes_per_pixel == 1) {
        // Intensity 1 gives darkness 0 and the plain copy, 0.5 gives 255 - 128 = 127, and 0 gives
        // 255.
        const int darkness = 255 - int(std::floor(0.5 + intensity * 255.0));
        const uint8_t* shade = darkness != 0 ? platform_common.shade_table + darkness : nullptr;
        for (int y = first_y; y <= last_y; ++y) {
            // Rows are taken from the end: the top drawn row shows the last stored row. Mirroring
            // in y reverses the table and so cancels this flip.
            const int source_row = source_height - 1 - row_table[y - y0];
            const uint8_t* src = pixels + size_t(source_row) * size_t(source_width);
            uint8_t* dst = target + int64_t(y) * bytes_per_line + first_x;
            blit_row8(dst, src, column_table, columns, shade, key);
        }
        return;
    }

    const vidman_mode_record& m = platform_common.vidman_mode_info;
    const double floor_brightness = m.shade_floor;
    // Brightness runs from shade_floor at intensity 0 up to 1 at intensity 1. A floor of 0.25 with
    // intensity 0.5 gives 1 - 0.75 x 0.5 = 0.625, which is level 40.
    const int level = int(std::floor(
        (1.0 - (1.0 - floor_brightness) * (1.0 - double(intensity))) * CHANNEL_SCALE_LEVELS + 0.5));
    pixel16_shader shader;
    // At level 64 the scale table returns each channel value unchanged, so the maps are neither
    // built nor used.
    const bool shaded = level != CHANNEL_SCALE_LEVELS;
    if (shaded) {
        // Keeps the table row in range even if shade_floor lies outside 0..1.
        const int l = std::clamp(level, 0, CHANNEL_SCALE_LEVELS);
        build_channel_map(shader.red, m.red_shift, m.red_mask, l);
        build_channel_map(shader.green, m.green_shift, m.green_mask, l);
        build_channel_map(shader.blue, m.blue_shift, m.blue_mask, l);
    }
    const auto* source = reinterpret_cast<const uint16_t*>(pixels);
    for (int y = first_y; y <= last_y; ++y) {
        const int source_row = source_height - 1 - row_table[y - y0];
        const uint16_t* src = source + size_t(source_row) * size_t(source_width);
        // Page rows are bytes_per_line bytes apart, so the address is formed in bytes and cast
        // last; source rows are counted in whole pixels.
        auto* dst = reinterpret_cast<uint16_t*>(target + int64_t(y) * bytes_per_line + int64_t(first_x) * 2);
        blit_row16(dst, src, column_table, columns, shaded ? &shader : nullptr, key);
    }
}

// Returns 0 when no mode is set or the bitmap cannot be drawn in it, and otherwise 1, even if
// clipping or size leaves nothing to draw.
int draw_scaled_bitmap(const bitmap* b, uint8_t* target, int x, int y, float scale, int relative,
                       float intensity, int mirror_x, int mirror_y, int key)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    // A bitmap stored in another depth would be read with the wrong pixel
    // size: past its pixels, or as other colours.
    if (!m.mode_set || !bitmap_drawable(b))
        return 0;
    target = locked_target(target, "draw_scaled_bitmap: target page is not locked!\n");
    // A relative bitmap 32 pixels wide at scale 1 comes out 64 wide on a 640-pixel screen. A size
    // that rounds to 0 puts the right edge before the left, and draw_scaled_pixels then draws
    // nothing.
    const int w = blit_round_extent(blit_scaled_extent(b->width, scale, relative, m.width, PER_WIDTH_PIXEL));
    const int h =
        blit_round_extent(blit_scaled_extent(b->height, scale, relative, m.height, PER_HEIGHT_PIXEL));
    // Positions far off the screen cannot be drawn; keep their sums in range.
    const int64_t left = int64_t(x) + m.origin_x, top = int64_t(y) + m.origin_y;
    if (left < -BLIT_EXTENT_LIMIT || left > BLIT_EXTENT_LIMIT || top < -BLIT_EXTENT_LIMIT ||
        top > BLIT_EXTENT_LIMIT)
        return 1;
    draw_scaled_pixels(b->pixels, b->width, b->height, int(left), int(top), int(left) + w - 1,
                       int(top) + h - 1, target, m.bytes_per_line, m.bytes_per_pixel, m.clip_rect.x0,
                       m.clip_rect.y0, m.clip_rect.x1, m.clip_rect.y1, intensity, mirror_x, mirror_y, key);
    return 1;
}
