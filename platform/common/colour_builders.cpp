// The colour-table builders: the palette scaled by the colour factors,
// the shade tables of both pixel kinds and the inverse colour map. Each
// works on the current palette range.
#include "platform/common/colour_builders.h"

#include <climits>
#include <cmath>

#include "platform/common/common_state.h"
#include "platform/common/inverse_colormap.h"
#include "platform/common/vidman.h"

namespace {

// Nearest entry of the range to a colour; on equal distance the higher
// index wins. Candidates are dropped as soon as a partial sum exceeds the
// best distance.
int nearest_entry(const uint8_t* palette, vidman_palette_range range, int r, int g, int b)
{
    // An empty range (last below first) skips the loop and yields range.first.
    int best = range.first;
    int best_distance = INT_MAX;
    for (int k = range.first; k <= range.last; ++k) {
        const uint8_t* c = palette + 3 * k;
        const int dr = c[0] - r;
        int distance = dr * dr;
        // Only a strictly greater sum is dropped. An equal one must go on, or the later entry
        // could not win a tie at the final test.
        if (distance > best_distance)
            continue;
        const int dg = c[1] - g;
        distance += dg * dg;
        if (distance > best_distance)
            continue;
        const int db = c[2] - b;
        distance += db * db;
        if (distance <= best_distance) {
            best_distance = distance;
            best = k;
        }
    }
    return best;
}

// The masks sit 8 bits above the final pixel, which lets an 8-bit channel be shifted left even
// into the lowest field. For a five-bit field at bit 0 (shift 5, mask 1F00h), 255 becomes 1FE0h,
// is masked to 1F00h and ends as 31.
uint16_t pack_pixel(int r, int g, int b)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    return uint16_t((((uint32_t(r) << m.red_shift) & m.red_mask) |
                     ((uint32_t(g) << m.green_shift) & m.green_mask) |
                     ((uint32_t(b) << m.blue_shift) & m.blue_mask)) >>
                    8);
}

}  // namespace

void scale_palette_range(uint8_t* out, const uint8_t* in, int red_factor, int green_factor, int blue_factor,
                         vidman_palette_range range)
{
    // The whole palette is copied first, so entries outside the range come out unscaled.
    for (int i = 0; i < PALETTE_BYTES; ++i)
        out[i] = in[i];
    if (red_factor == 255 && green_factor == 255 && blue_factor == 255)
        return;
    const float ratio[3] = {float(red_factor) / 255.0f, float(green_factor) / 255.0f,
                            float(blue_factor) / 255.0f};
    // Adding 0.5 before the floor rounds to nearest: 200 with factor 128 gives 100.39, stored as
    // 100. Factors within 0..255 keep the result within a byte.
    for (int k = range.first; k <= range.last; ++k)
        for (int c = 0; c < 3; ++c)
            out[3 * k + c] = uint8_t(int(std::floor(float(in[3 * k + c]) * ratio[c] + 0.5f)));
}

void make_shade_table_range(uint8_t* out, const uint8_t* palette, float shade_floor,
                            vidman_palette_range range)
{
    const float step = 1.0f / 255.0f;
    for (int i = 0; i < 256; ++i) {
        // Brightness as a fraction of 256, from shade_floor at i = 0 up to 256 at i = 255. A floor
        // of 0.25 starts at 64, which turns a channel of 200 into 50; 256 leaves it unchanged.
        const int s = int(std::floor((shade_floor + float(i) * step * (1.0f - shade_floor)) * 256.0f + 0.5f));
        // Neighbouring entries that darken to the same target reuse the last search. The -1 values
        // match no real target, so the first entry of each level is searched.
        int previous_target[3] = {-1, -1, -1};
        int previous_result = range.first;
        for (int j = range.first; j <= range.last; ++j) {
            const uint8_t* c = palette + 3 * j;
            const int target[3] = {(s * c[0] + 128) >> 8, (s * c[1] + 128) >> 8, (s * c[2] + 128) >> 8};
            if (target[0] != previous_target[0] || target[1] != previous_target[1] ||
                target[2] != previous_target[2]) {
                previous_result = nearest_entry(palette, range, target[0], target[1], target[2]);
                previous_target[0] = target[0];
                previous_target[1] = target[1];
                previous_target[2] = target[2];
            }
            // The column is darkness, hence the reversal: i = 255 fills column 0. Even there an
            // entry whose colour is repeated maps to the last duplicate in the range.
            out[j * 256 + (255 - i)] = uint8_t(previous_result);
        }
    }
}

void make_shade_table16_range(uint16_t* out, const uint8_t* palette, int red_factor, int green_factor,
                              int blue_factor, float shade_floor, vidman_palette_range range)
{
    const int factors[3] = {red_factor, green_factor, blue_factor};
    for (int i = 0; i < 256; ++i) {
        int s[3];
        // 65025 is 255 * 255 and normalises level and factor together. With floor 0, level 255 and
        // factor 51, s is 51. The floor itself is not tinted: at level 0 all three channels get
        // the same s, whatever their factors.
        for (int c = 0; c < 3; ++c)
            s[c] = int(std::floor(0.5f + 256.0f * (shade_floor + (1.0f - shade_floor) * float(i) *
                                                                     float(factors[c]) / 65025.0f)));
        for (int j = range.first; j <= range.last; ++j) {
            const uint8_t* c = palette + 3 * j;
            // The pixel holds the shaded colour itself, so no palette search is needed. The
            // factors are already in s; a palette scaled beforehand would be tinted twice.
            out[j * 256 + (255 - i)] =
                pack_pixel((s[0] * c[0] + 128) >> 8, (s[1] * c[1] + 128) >> 8, (s[2] * c[2] + 128) >> 8);
        }
    }
}

void create_inverse_colormap_range(uint8_t* map, const uint8_t* palette, vidman_palette_range range)
{
    // fill_inverse_colormap takes one array per channel, so the range's interleaved triples are
    // split, with range.first moved to position 0.
    uint8_t channels[3][PALETTE_ENTRIES];
    const int count = range.last - range.first + 1;
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < 3; ++c)
            channels[c][k] = palette[3 * (range.first + k) + c];
    const uint8_t* const arrays[3] = {channels[0], channels[1], channels[2]};
    fill_inverse_colormap(count, arrays, map);
    // The map was filled with positions inside the range; adding range.first makes them palette
    // indices. With a range starting at 10, position 5 becomes entry 15.
    if (range.first != 0)
        for (int i = 0; i < INVERSE_COLORMAP_SIZE; ++i)
            map[i] = uint8_t(map[i] + range.first);
}
