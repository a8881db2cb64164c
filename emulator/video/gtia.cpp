// Players and missiles: loaded by DMA or as written, expanded by size,
// drawn over or under the playfield by PRIOR, and their collisions found
// by comparing the playfield pixel beneath with the COLPFn values.
#include "emulator/video/gtia.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "emulator/chips/chip_regs.h"
#include "emulator/memory_map.h"
#include "emulator/video/antic.h"
#include "emulator/video/frame_buffer.h"
#include "emulator/video/playfield.h"

namespace emu {

gtia_objects gtia_state;

namespace {

// Player expansion: each bit of the byte gives 2, 4 or 8 flags.
struct expansion_tables {
    uint8_t normal[256][16];
    uint8_t twice[256][32];
    uint8_t four[256][64];

    expansion_tables()
    {
        for (int b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit) {
                uint8_t on = (b >> (7 - bit)) & 1;
                std::memset(&normal[b][bit * 2], on, 2);
                std::memset(&twice[b][bit * 4], on, 4);
                std::memset(&four[b][bit * 8], on, 8);
            }
    }
};
const expansion_tables expansion;

// Pixel width of one graphics bit by size bits: 0 or 2 normal, 1 double, 3 quadruple.
constexpr int size_bit_width[4] = {2, 4, 2, 8};

inline int object_column(uint8_t hpos) { return hpos < 32 ? 0 : 2 * hpos - 64; }

inline bool inside_window(int x)
{
    return video.playfield_window.start < x && x < video.playfield_window.end;
}

// The collision bits of every playfield colour value: bit k where the
// value equals COLPFk. It follows the registers when they change, so
// that an object's pixels cost one look-up each.
class playfield_hit_table {
public:
    playfield_hit_table() { bits_[0] = 0x0F; }

    const uint8_t* current()
    {
        const chip_register_record& c = chip_regs;
        const uint8_t now[4] = {c.COLPF0, c.COLPF1, c.COLPF2, c.COLPF3};
        if (std::memcmp(now, colours_, sizeof now) != 0) {
            for (uint8_t old : colours_)
                bits_[old] = 0;
            for (int k = 0; k < 4; ++k)
                bits_[now[k]] |= uint8_t(1 << k);
            std::memcpy(colours_, now, sizeof now);
        }
        return bits_;
    }

private:
    uint8_t bits_[256] = {};
    uint8_t colours_[4] = {};
};
playfield_hit_table playfield_hits;

// Draws one run of an object's pixels [from, to) over the playfield copy
// `under` and returns the collision bits of the playfield pixels it met.
// Drawn over, every pixel shows and meets the playfield; drawn under, a
// pixel shows only on the background and meets only what is not.
uint8_t run_draw(uint8_t* out, const uint8_t* under, int from, int to, uint8_t colour, bool over,
                 uint8_t background, const uint8_t* hits_of)
{
    uint8_t bits = 0;
    if (over) {
        std::memset(out + from, colour, size_t(to - from));
        // Every pixel of an object drawn over the playfield passes here.
#pragma GCC unroll 4
        for (int x = from; x < to; ++x)
            bits |= hits_of[under[x]];
    } else {
        for (int x = from; x < to; ++x) {
            const uint8_t p = under[x];
            if (p == background)
                out[x] = colour;
            else
                bits |= hits_of[p];
        }
    }
    return bits;
}

inline bool character_or_hires_mode()
{
    uint8_t m = dlist_state.mode;
    return m == 2 || m == 3 || m == 15;
}

uint8_t* const grafp[4] = {&chip_regs.GRAFP0, &chip_regs.GRAFP1, &chip_regs.GRAFP2, &chip_regs.GRAFP3};
uint8_t* const colpm[4] = {&chip_regs.COLPM0, &chip_regs.COLPM1, &chip_regs.COLPM2, &chip_regs.COLPM3};
uint8_t* const hposp[4] = {&chip_regs.HPOSP0, &chip_regs.HPOSP1, &chip_regs.HPOSP2, &chip_regs.HPOSP3};
uint8_t* const hposm[4] = {&chip_regs.HPOSM0, &chip_regs.HPOSM1, &chip_regs.HPOSM2, &chip_regs.HPOSM3};
uint8_t* const sizep[4] = {&chip_regs.SIZEP0, &chip_regs.SIZEP1, &chip_regs.SIZEP2, &chip_regs.SIZEP3};
uint8_t* const mxpf[4] = {&chip_regs.M0PF, &chip_regs.M1PF, &chip_regs.M2PF, &chip_regs.M3PF};
uint8_t* const pxpf[4] = {&chip_regs.P0PF, &chip_regs.P1PF, &chip_regs.P2PF, &chip_regs.P3PF};
uint8_t* const mxpl[4] = {&chip_regs.M0PL, &chip_regs.M1PL, &chip_regs.M2PL, &chip_regs.M3PL};
uint8_t* const pxpl[4] = {&chip_regs.P0PL, &chip_regs.P1PL, &chip_regs.P2PL, &chip_regs.P3PL};

constexpr int ADDR_P0PL_BASE = ADDR_P0PL;

enum class layer : uint8_t { over, under };

struct player_pass {
    int player;
    layer how;
};

// Drawing orders by priority; P0 ends on top where drawn over.
constexpr player_pass all_under[4] = {
    {3, layer::under}, {2, layer::under}, {1, layer::under}, {0, layer::under}};
constexpr player_pass all_over[4] = {{3, layer::over}, {2, layer::over}, {1, layer::over}, {0, layer::over}};
constexpr player_pass split[4] = {{1, layer::over}, {0, layer::over}, {3, layer::under}, {2, layer::under}};

const player_pass* player_order()
{
    const uint8_t prior = chip_regs.PRIOR;
    if (prior < 0x40 && character_or_hires_mode())
        return all_under;
    if ((prior & 0x09) || (prior & 0x0F) == 0)
        return all_over;
    if (prior & 0x02)
        return split;
    return all_under;
}

void player_graphics_load(int scanline)
{
    chip_register_record& c = chip_regs;
    // Every line of every frame: the loops are unrolled.
    uint8_t graphics[4];
    if (c.DMACTL & 0x10) {
        const int base = ((c.PMBASE & 0xF8) << 8) + 0x400 + scanline;
#pragma GCC unroll 4
        for (int n = 0; n < 4; ++n)
            graphics[n] = memory.mem[base + 0x100 * n];
    } else {
        // Double-line resolution; VDELAY bit 4 + n delays player n by a line.
        const int base = ((c.PMBASE & 0xFC) << 8) + 0x200 + scanline / 2;
        const uint8_t vdelay = c.VDELAY;
#pragma GCC unroll 4
        for (int n = 0; n < 4; ++n)
            graphics[n] = memory.mem[base + 0x80 * n - ((vdelay >> (4 + n)) & 1)];
    }
    c.GRAFP0 = graphics[0];
    c.GRAFP1 = graphics[1];
    c.GRAFP2 = graphics[2];
    c.GRAFP3 = graphics[3];
}

void player_collisions()
{
    gtia_objects& g = gtia_state;
    for (int a = 0; a < 3; ++a) {
        if (!*grafp[a] || !inside_window(g.player_x[a]))
            continue;
        for (int b = a + 1; b < 4; ++b) {
            if (!*grafp[b])
                continue;
            if (player_overlap(g.player_x[a], g.player_x[b], g.player_width[a], g.player_width[b],
                               g.player_pixels[a], g.player_pixels[b])) {
                *pxpl[a] |= uint8_t(1 << b);
                *pxpl[b] |= uint8_t(1 << a);
            }
        }
    }
}

}  // namespace

bool player_overlap(int x1, int x2, int width1, int width2, const uint8_t* buffer1, const uint8_t* buffer2)
{
    int from;
    if (x2 < x1 && x1 < x2 + width2)
        from = x1;
    else if (x1 <= x2 && x2 < x1 + width1)
        from = x2;
    else
        return false;
    const int to = std::min(x1 + width1, x2 + width2);
    for (int x = from; x < to; ++x)
        if (buffer1[x - x1] && buffer2[x - x2])
            return true;
    return false;
}

bool extent_overlap(int player_x, int missile_x, int player_width, int missile_bit_width)
{
    return (missile_x >= player_x && missile_x < player_x + player_width) ||
           (player_x >= missile_x && player_x < missile_x + missile_bit_width);
}

void missiles_draw(int row, uint8_t background)
{
    gtia_objects& g = gtia_state;
    const chip_register_record& c = chip_regs;
    const uint8_t prior = c.PRIOR;
    const bool over = !(character_or_hires_mode() || ((prior & 0x06) && !(prior & 0x09)));
    const uint8_t* hits_of = playfield_hits.current();
    uint8_t* out = frame_row(row);
    for (int m = 0; m < 4; ++m)
        g.missile_x[m] = object_column(*hposm[m]);
    for (int m = 0; m < 4; ++m) {
        const int width = size_bit_width[(c.SIZEM >> (2 * m)) & 3];
        g.missile_bit_width[m] = width;
        // A missile of colour 0 shows nothing and meets nothing.
        const uint8_t colour = (prior & 0x10) ? c.COLPF3 : *colpm[m];
        const bool left = c.GRAFM & (2 << (2 * m));
        const bool right = c.GRAFM & (1 << (2 * m));
        if (!colour || !(left || right))
            continue;
        const int x0 = g.missile_x[m];
        // Only columns strictly inside the window are drawn.
        const int from = std::max(left ? 0 : width, video.playfield_window.start + 1 - x0);
        const int to = std::min(right ? 2 * width : width, video.playfield_window.end - x0);
        if (from < to)
            *mxpf[m] |=
                run_draw(out + x0, g.playfield_copy + x0, from, to, colour, over, background, hits_of);
    }
}

void players_draw(int row, uint8_t background)
{
    gtia_objects& g = gtia_state;
    uint8_t* out = frame_row(row);
    for (int n = 0; n < 4; ++n)
        g.player_x[n] = object_column(*hposp[n]);
    const player_pass* order = player_order();
    const uint8_t* hits_of = playfield_hits.current();
    for (int i = 0; i < 4; ++i) {
        const int n = order[i].player;
        const int x0 = g.player_x[n];
        const uint8_t graphics = *grafp[n];
        if (x0 == 0 || !graphics)
            continue;
        // Only columns strictly inside the window are drawn.
        const int first = std::max(0, video.playfield_window.start + 1 - x0);
        const int last = std::min(g.player_width[n], video.playfield_window.end - x0);
        const int bit_width = g.player_width[n] / 8;
        // Each run of set bits of the graphics (bit 7 leftmost) is a run
        // of pixels.
        uint8_t hits = 0;
        uint8_t rest = graphics;
        while (rest) {
            const int bit = std::countl_zero(rest);
            const int end = bit + std::countl_one(uint8_t(rest << bit));
            rest &= uint8_t(0xFF >> end);
            const int from = std::max(first, bit * bit_width);
            const int to = std::min(last, end * bit_width);
            if (from < to)
                hits |= run_draw(out + x0, g.playfield_copy + x0, from, to, *colpm[n],
                                 order[i].how == layer::over, background, hits_of);
        }
        *pxpf[n] |= hits;
    }
}

void gtia_line(int row, uint8_t background)
{
    gtia_objects& g = gtia_state;
    chip_register_record& c = chip_regs;
    const int scanline = row + 8;
    if (!(c.GRACTL & 3))
        return;

    // The playfield as it stood before any object was drawn on this line;
    // only objects with graphics read it.
    bool copied = false;
    auto playfield_copy = [&] {
        // Objects are drawn strictly inside the window: only that part is read.
        const int start = video.playfield_window.start;
        if (!copied && video.playfield_window.end > start)
            std::memcpy(g.playfield_copy + start, frame_row(row) + start,
                        size_t(video.playfield_window.end - start));
        copied = true;
    };

    if (c.GRACTL & 1) {
        if (c.DMACTL & 0x04) {
            c.GRAFM = (c.DMACTL & 0x10) ? memory.mem[((c.PMBASE & 0xF8) << 8) + 0x300 + scanline]
                                        : memory.mem[((c.PMBASE & 0xFC) << 8) + 0x180 + scanline / 2];
        }
        if (c.GRAFM) {
            playfield_copy();
            missiles_draw(row, background);
            for (int m = 0; m < 4; ++m)
                reg_image_set(ADDR_M0PF + m, *mxpf[m]);
        }
    }

    if (c.GRACTL & 2) {
        if (c.DMACTL & 0x08)
            player_graphics_load(scanline);
        if (c.GRAFP0 | c.GRAFP1 | c.GRAFP2 | c.GRAFP3) {
            for (int n = 0; n < 4; ++n) {
                const uint8_t b = *grafp[n];
                if (!b)
                    continue;
                switch (*sizep[n] & 3) {
                case 1:
                    g.player_width[n] = 32;
                    g.player_pixels[n] = expansion.twice[b];
                    break;
                case 3:
                    g.player_width[n] = 64;
                    g.player_pixels[n] = expansion.four[b];
                    break;
                default:
                    g.player_width[n] = 16;
                    g.player_pixels[n] = expansion.normal[b];
                    break;
                }
            }
            playfield_copy();
            player_collisions();
            for (int n = 0; n < 4; ++n) {
                reg_image_set(ADDR_P0PF + n, *pxpf[n]);
                reg_image_set(ADDR_P0PL_BASE + n, *pxpl[n]);
            }
            players_draw(row, background);
        }
    }

    if (!c.GRAFM)
        return;
    for (int m = 3; m >= 0; --m) {
        if (!((c.GRAFM >> (2 * m)) & 3))
            continue;
        for (int n = 0; n < 4; ++n)
            if (*grafp[n] &&
                extent_overlap(g.player_x[n], g.missile_x[m], g.player_width[n], g.missile_bit_width[m]))
                *mxpl[m] |= uint8_t(1 << n);
        reg_image_set(ADDR_M0PL + m, *mxpl[m]);
    }
}

void gtia_state_reset() { gtia_state = {}; }

}  // namespace emu
