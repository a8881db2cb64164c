// The mode renderers: each draws the current mode line's scanline into a
// frame-buffer row from the playfield bytes at scan_address. Character
// and hi-res modes expand into line_buffer first (horizontal scrolling
// picks the window part from it); bitmap modes write the row directly.
#include <cstdint>
#include <cstring>

#include "emulator/chips/chip_regs.h"
#include "emulator/memory_map.h"
#include "emulator/video/antic.h"
#include "emulator/video/frame_buffer.h"
#include "emulator/video/playfield.h"

namespace emu {

namespace {

constexpr uint8_t FOUR_COLOUR_FLAGS = DIRTY_COLBK | DIRTY_COLPF0 | DIRTY_COLPF1 | DIRTY_COLPF2;

inline uint8_t scan_byte(int address) { return memory.mem[address & 0xFFFF]; }

inline int window_width() { return video.playfield_window.end - video.playfield_window.start; }

inline bool wide_line() { return (chip_regs.DMACTL & 3) == 3; }

inline bool gtia_mode_on() { return chip_regs.PRIOR & 0xC0; }

// First playfield byte of a scrolled character or hi-res line.
inline int scrolled_start()
{
    int address = dlist_state.scan_address;
    if (dlist_state.hscroll_extra)
        address += wide_line() ? -2 : 2;
    return address;
}

// The scan advance of a line of `bytes` window bytes: `extra` more with
// horizontal scrolling on a line that is not wide.
inline void scan_advance(int bytes, int extra)
{
    if (dlist_state.hscroll_extra && !wide_line())
        bytes += extra;
    dlist_state.scan_address = (dlist_state.scan_address + bytes) & 0xFFFF;
}

// Copies the window part of line_buffer into the row.
inline void copy_from_line_buffer(int row, int scrolled_origin)
{
    const uint8_t* source = line_buffer;
    if (dlist_state.hscroll_extra)
        source += scrolled_origin - 2 * (chip_regs.HSCROL & 15);
    std::memcpy(frame_row(row) + video.playfield_window.start, source, size_t(window_width()));
}

inline int glyph_row(bool double_height)
{
    const display_list_state& d = dlist_state;
    return d.row_base - d.row_skip - (double_height ? d.lines_left / 2 : d.lines_left);
}

void render_blank(int row) { blank_fill(row); }

// PRIOR bits 7-6 select 16 luminances, nine colours or 16 hues; each
// nibble of a byte is one 4-pixel dot.
void render_gtia(int row, bool glyphs)
{
    const chip_register_record& c = chip_regs;
    switch (c.PRIOR >> 6) {
    case 1:
        for (int j = 0; j < 16; ++j)
            video.colour_lookup[j] = uint8_t((c.COLBK & 0xF0) | j);
        break;
    case 2: {
        const uint8_t nine[9] = {c.COLPM0, c.COLPM1, c.COLPM2, c.COLPM3, c.COLPF0,
                                 c.COLPF1, c.COLPF2, c.COLPF3, c.COLBK};
        std::memcpy(video.colour_lookup, nine, 9);
        // Values 9-15 have no register of their own: they show the background.
        std::memset(video.colour_lookup + 9, c.COLBK, 7);
        break;
    }
    default:
        for (int j = 0; j < 16; ++j)
            video.colour_lookup[j] = uint8_t((j << 4) | (c.COLBK & 0x0F));
        break;
    }
    const int bytes = window_width() / 8;
    uint8_t* out = frame_row(row) + video.playfield_window.start;
    const int address = dlist_state.scan_address;
    for (int i = 0; i < bytes; ++i) {
        uint8_t b = scan_byte(address + i);
        if (glyphs)
            b = scan_byte(c.CHBASE * 256 + (b & 0x7F) * 8 + 8 - dlist_state.lines_left);
        std::memset(out, video.colour_lookup[b >> 4], 4);
        std::memset(out + 4, video.colour_lookup[b & 15], 4);
        out += 8;
    }
    if (dlist_state.lines_left == 1)
        scan_advance(bytes, 0);
}

// Modes 2 and 3: 8 pixels per character, one colour-register pair.
void render_hires_text(int row)
{
    if (gtia_mode_on()) {
        render_gtia(row, true);
        return;
    }
    colour_tables_update(DIRTY_HIRES);
    const int n = window_width() / 8 + dlist_state.hscroll_extra;
    const int address = scrolled_start();
    const int r = glyph_row(false);
    // Unscrolled lines are expanded straight into the row.
    const bool direct = !dlist_state.hscroll_extra;
    uint8_t* out = direct ? frame_row(row) + video.playfield_window.start : line_buffer;
    if (r >= 0 && r < 8) {
        const int glyphs = ((chip_regs.CHBASE & 0xFC) << 8) + r;
        for (int i = 0; i < n; ++i, out += 8) {
            uint8_t k = scan_byte(address + i);
            uint8_t g = memory.mem[glyphs + (k & 0x7F) * 8];
            if (k & 0x80)
                g = uint8_t(~g);
            std::memcpy(out, video.hires_table[g], 8);
        }
    } else {
        // Rows before the glyph's first byte (mode 3) are blank.
        std::memset(out, chip_regs.COLPF2, size_t(n * 8));
    }
    if (!direct)
        copy_from_line_buffer(row, LINE_MARGIN);
    if (dlist_state.lines_left == 1)
        scan_advance(window_width() / 8, 8);
}

// Modes 4 and 5: 2-bit glyph fields, bit 7 of the code selects COLPF3
// for field value 3.
void render_four_colour_text(int row, bool double_height)
{
    colour_tables_update(FOUR_COLOUR_FLAGS | DIRTY_COLPF3);
    const int n = window_width() / 8 + dlist_state.hscroll_extra;
    const int address = scrolled_start();
    const int r = glyph_row(double_height);
    const bool direct = !dlist_state.hscroll_extra;
    uint8_t* out = direct ? frame_row(row) + video.playfield_window.start : line_buffer;
    const int glyphs = ((chip_regs.CHBASE & 0xFC) << 8) + r;
    const bool in_glyph = r >= 0 && r < 8;
    for (int i = 0; i < n; ++i, out += 8) {
        uint8_t k = scan_byte(address + i);
        uint8_t g = in_glyph ? memory.mem[glyphs + (k & 0x7F) * 8] : 0;
        const uint8_t(*table)[4] = (k & 0x80) ? video.pf4_inverse_table : video.pf4_table;
        std::memcpy(out, table[g >> 4], 4);
        std::memcpy(out + 4, table[g & 15], 4);
    }
    if (!direct)
        copy_from_line_buffer(row, LINE_MARGIN);
    if (dlist_state.lines_left == (double_height ? 2 : 1))
        scan_advance(window_width() / 8, 8);
}

void render_mode4(int row) { render_four_colour_text(row, false); }

void render_mode5(int row)
{
    if (dlist_state.lines_left & 1)
        line_repeat(row);
    else
        render_four_colour_text(row, true);
}

// Byte masks of a nibble's bits, each bit two pixels wide.
struct wide_bit_masks {
    uint64_t of[16];

    wide_bit_masks()
    {
        for (int n = 0; n < 16; ++n) {
            uint8_t bytes[8];
            for (int bit = 0; bit < 4; ++bit)
                bytes[2 * bit] = bytes[2 * bit + 1] = (n & (8 >> bit)) ? 0xFF : 0x00;
            std::memcpy(&of[n], bytes, 8);
        }
    }
};
const wide_bit_masks wide_bits;

constexpr uint64_t every_byte(uint8_t value) { return value * 0x0101010101010101ull; }

// Modes 6 and 7: 16 pixels per character, the code's top bits choose the
// colour, 64 glyphs.
void render_large_text(int row, bool double_height)
{
    const chip_register_record& c = chip_regs;
    const uint64_t background = every_byte(c.COLBK);
    const uint64_t differences[4] = {background ^ every_byte(c.COLPF0), background ^ every_byte(c.COLPF1),
                                     background ^ every_byte(c.COLPF2), background ^ every_byte(c.COLPF3)};
    const int n = window_width() / 16 + dlist_state.hscroll_extra;
    const int address = dlist_state.scan_address;
    const int r = glyph_row(double_height);
    const bool in_glyph = r >= 0 && r < 8;
    const int glyphs = ((c.CHBASE & 0xFE) << 8) + r;
    // Unscrolled lines are expanded straight into the row.
    const bool direct = !dlist_state.hscroll_extra;
    uint8_t* out = direct ? frame_row(row) + video.playfield_window.start : line_buffer;
    for (int i = 0; i < n; ++i, out += 16) {
        uint8_t k = scan_byte(address + i);
        uint8_t g = in_glyph ? memory.mem[glyphs + (k & 0x3F) * 8] : 0;
        const uint64_t difference = differences[k >> 6];
        const uint64_t left = background ^ (difference & wide_bits.of[g >> 4]);
        const uint64_t right = background ^ (difference & wide_bits.of[g & 15]);
        std::memcpy(out, &left, 8);
        std::memcpy(out + 8, &right, 8);
    }
    if (!direct)
        copy_from_line_buffer(row, 30);
    if (dlist_state.lines_left == (double_height ? 2 : 1))
        scan_advance(window_width() / 16, 4);
}

void render_mode6(int row) { render_large_text(row, false); }

void render_mode7(int row)
{
    if (dlist_state.lines_left & 1)
        line_repeat(row);
    else
        render_large_text(row, true);
}

// Modes 8 to 12: dots of 1 or 2 bits, each `dot_width` pixels wide,
// written straight into the row through colour_lookup.
template <int BitsPerDot, int DotWidth> void render_bitmap(int row)
{
    const chip_register_record& c = chip_regs;
    video.colour_lookup[0] = c.COLBK;
    video.colour_lookup[1] = c.COLPF0;
    video.colour_lookup[2] = c.COLPF1;
    video.colour_lookup[3] = c.COLPF2;
    constexpr int dots_per_byte = 8 / BitsPerDot;
    const int bytes = window_width() / (dots_per_byte * DotWidth);
    uint8_t* out = frame_row(row) + video.playfield_window.start;
    const int address = dlist_state.scan_address;
    for (int i = 0; i < bytes; ++i) {
        uint8_t b = scan_byte(address + i);
        for (int dot = 0; dot < dots_per_byte; ++dot, out += DotWidth) {
            uint8_t value = BitsPerDot == 2 ? pair_table[b][dot] : bit_table[b][dot];
            std::memset(out, video.colour_lookup[value], DotWidth);
        }
    }
    dlist_state.scan_address = (address + bytes) & 0xFFFF;
}

// A tall bitmap mode draws its first scanline and copies the others.
template <int BitsPerDot, int DotWidth, int Height> void render_tall_bitmap(int row)
{
    if (dlist_state.lines_left == Height)
        render_bitmap<BitsPerDot, DotWidth>(row);
    else
        line_repeat(row);
}

// The four-colour map's last picture of each row and what it was drawn
// from. Map lines seldom change from one frame to the next, so a row with
// the same bytes, colour table and window is copied rather than drawn again.
struct map_row {
    uint8_t colours[16][4];  // pf4_table
    int start = -1;          // window start; -1: nothing drawn yet
    int bytes = 0;
    uint8_t data[FRAME_WIDTH / 8];
    uint8_t pixels[FRAME_WIDTH];
};
map_row map_rows[FRAME_HEIGHT];

void four_colour_map_draw(uint8_t* out, int address, int n)
{
    for (int i = 0; i < n; ++i, out += 8) {
        const uint8_t b = scan_byte(address + i);
        std::memcpy(out, video.pf4_table[b >> 4], 4);
        std::memcpy(out + 4, video.pf4_table[b & 15], 4);
    }
}

// An unscrolled row straight into the frame, through its row's memory.
void four_colour_map_row(int row, int address, int n)
{
    const int start = video.playfield_window.start;
    uint8_t* out = frame_row(row) + start;
    if (address + n > MEM_SIZE) {  // the bytes wrap around memory
        four_colour_map_draw(out, address, n);
        return;
    }
    map_row& memo = map_rows[row];
    const uint8_t* data = memory.mem + address;
    const size_t width = size_t(8 * n);
    if (memo.start == start && memo.bytes == n &&
        std::memcmp(memo.colours, video.pf4_table, sizeof video.pf4_table) == 0 &&
        std::memcmp(memo.data, data, size_t(n)) == 0) {
        std::memcpy(out, memo.pixels, width);
        return;
    }
    four_colour_map_draw(out, address, n);
    std::memcpy(memo.colours, video.pf4_table, sizeof video.pf4_table);
    memo.start = start;
    memo.bytes = n;
    std::memcpy(memo.data, data, size_t(n));
    std::memcpy(memo.pixels, out, width);
}

// Modes 13 and 14: four 2-bit dots per byte, 2 pixels each.
void render_four_colour_map(int row)
{
    colour_tables_update(FOUR_COLOUR_FLAGS);
    const int n = window_width() / 8 + dlist_state.hscroll_extra;
    const int address = scrolled_start();
    if (dlist_state.hscroll_extra) {
        four_colour_map_draw(line_buffer, address, n);
        copy_from_line_buffer(row, LINE_MARGIN);
    } else {
        four_colour_map_row(row, address, n);
    }
    scan_advance(window_width() / 8, 8);
}

void render_mode13(int row)
{
    if (dlist_state.lines_left == 2)
        render_four_colour_map(row);
    else
        line_repeat(row);
}

// Mode 15: one bit per pixel through the hi-res colours.
void render_hires_map(int row)
{
    if (gtia_mode_on()) {
        render_gtia(row, false);
        return;
    }
    colour_tables_update(DIRTY_HIRES);
    const int n = window_width() / 8 + dlist_state.hscroll_extra;
    const int address = dlist_state.scan_address;
    uint8_t* out = line_buffer;
    for (int i = 0; i < n; ++i, out += 8) {
        std::memcpy(out, video.hires_table[scan_byte(address + i)], 8);
    }
    copy_from_line_buffer(row, LINE_MARGIN);
    scan_advance(window_width() / 8, 8);
}

using mode_renderer = void (*)(int row);

// Renderer of each ANTIC mode (blank and jump lines fill the window).
constexpr mode_renderer mode_renderers[16] = {
    render_blank,
    render_blank,
    render_hires_text,
    render_hires_text,
    render_mode4,
    render_mode5,
    render_mode6,
    render_mode7,
    render_tall_bitmap<2, 8, 8>,
    render_tall_bitmap<1, 4, 4>,
    render_tall_bitmap<2, 4, 4>,
    render_tall_bitmap<1, 2, 2>,
    render_bitmap<1, 2>,
    render_mode13,
    render_four_colour_map,
    render_hires_map,
};

}  // namespace

void antic_mode_line(int row) { mode_renderers[dlist_state.mode & 15](row); }

}  // namespace emu
