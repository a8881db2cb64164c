// The VGA card: video memory and the A0000h window over it, modes, the
// DAC and registers, the retrace timing and presentation to the host.
//
// The window is a 64 KB area of low memory that stands for the part of
// video memory it is positioned over: its content goes back to video
// memory when the window moves and before the card shows a picture, and
// comes from video memory after a move. It is active in mode 13h and in
// VESA modes set without the linear frame buffer.
#include <algorithm>
#include <cstring>

#include "platform/pc/machine_state.h"

namespace {

// 70 Hz with 449 lines of 31.778 us; 400 lines show, retrace at 412-413.
constexpr std::uint64_t LINE_NS = 31'778;
constexpr std::uint64_t LINES = 449;
constexpr std::uint64_t FRAME_NS = LINE_NS * LINES;
constexpr std::uint64_t VISIBLE_LINES = 400;
constexpr std::uint64_t RETRACE_FIRST = 412, RETRACE_END = 414;
// The remaining 6,356 ns of each line count as horizontal blank in read_status.
constexpr std::uint64_t LINE_ACTIVE_NS = 25'422;

// The BIOS's colours for the first 16 entries (6-bit values).
constexpr std::uint8_t default_colours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                                 {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                                 {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                                 {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// The position counts granularity units, not bytes: position 3 at 64 KB granularity gives 196,608.
// The result may lie past the end of video memory, so callers compare it with the memory size
// before they copy.
std::uint32_t window_bytes_offset(const pc_vga& vga)
{
    return vga.window_position * vga.config.window_granularity_kb * 1024u;
}

void load_default_dac(pc_vga& vga)
{
    std::memset(vga.dac, 0, sizeof vga.dac);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            vga.dac[i][c] = default_colours[i][c];
    // Entries 16 to 31 form a grey ramp from 0 to 63 in whole-number steps (entry 17 gets 63 / 15
    // = 4); the entries above stay black from the memset.
    for (int i = 16; i < 32; ++i)
        for (int c = 0; c < 3; ++c)
            vga.dac[i][c] = static_cast<std::uint8_t>((i - 16) * 63 / 15);
    vga.dac_bits = 6;
}

// Zeroing first means that whatever part of the window lies past the end of video memory reads as
// 0. With 256 KB of memory and 4 KB granularity, position 60 starts at 245,760, so 16,384 bytes
// are copied and the other 49,152 stay zero.
void load_window(pc_machine& m)
{
    pc_vga& vga = m.vga;
    std::uint32_t offset = window_bytes_offset(vga);
    std::uint8_t* window = m.low.data() + PC_WINDOW_BASE;
    std::memset(window, 0, PC_WINDOW_BYTES);
    if (offset < vga.memory.size())
        std::memcpy(window, vga.memory.data() + offset,
                    std::min<std::size_t>(PC_WINDOW_BYTES, vga.memory.size() - offset));
}

std::uint8_t read_status(const pc_machine& m)
{
    std::uint64_t in_frame = m.time_ns % FRAME_NS;
    std::uint64_t line = in_frame / LINE_NS;
    bool blank = line >= VISIBLE_LINES || in_frame % LINE_NS >= LINE_ACTIVE_NS;
    bool retrace = line >= RETRACE_FIRST && line < RETRACE_END;
    return static_cast<std::uint8_t>((blank ? 0x01 : 0) | (retrace ? 0x08 : 0));
}

// A screen of blanks in grey on black, as the BIOS clears it.
struct blank_text_screen {
    std::uint8_t bytes[HOST_TEXT_BYTES];

    blank_text_screen()
    {
        for (int i = 0; i < HOST_TEXT_BYTES; i += 2) {
            bytes[i] = 0x20;
            bytes[i + 1] = 0x07;
        }
    }
};
const blank_text_screen blank_text;

// A cursor away from row 0, column 0 counts as use too, since a mode set puts it there.
bool text_screen_touched(const pc_machine& m)
{
    if (std::memcmp(m.low.data() + PC_TEXT_BASE, blank_text.bytes, HOST_TEXT_BYTES) != 0)
        return true;
    return pc_peek16(m, 0x450) != 0;
}

// Vertical blanks begun since the machine started.
std::uint64_t blanks_begun(const pc_machine& m)
{
    return (m.time_ns + FRAME_NS - VISIBLE_LINES * LINE_NS) / FRAME_NS;
}

}  // namespace

void pc_vga_init(pc_machine& m)
{
    pc_vga& vga = m.vga;
    vga.config = m.config.card;
    vga.memory.assign(std::max<std::uint32_t>(vga.config.memory_bytes, 256u << 10), 0);
    // The configuration takes the real size, which the 256 KB minimum may have raised.
    vga.config.memory_bytes = static_cast<std::uint32_t>(vga.memory.size());
    if (vga.config.window_granularity_kb == 0)
        vga.config.window_granularity_kb = 64;
    vga.frame_palette.assign(768, 0);
    // The started flag must still be false here: the mode set copies it to text_in_use, so the
    // untouched start-up screen is not presented to the host.
    pc_vga_set_mode(m, 3, false, true);
    vga.started = true;
}

// Without an active window the low memory area does not stand for video memory, and copying it
// would overwrite the picture. A window positioned wholly past the end of memory has nowhere to go
// and its content is dropped.
void pc_vga_flush_window(pc_machine& m)
{
    pc_vga& vga = m.vga;
    if (!vga.window_active)
        return;
    std::uint32_t offset = window_bytes_offset(vga);
    if (offset >= vga.memory.size())
        return;
    std::memcpy(vga.memory.data() + offset, m.low.data() + PC_WINDOW_BASE,
                std::min<std::size_t>(PC_WINDOW_BYTES, vga.memory.size() - offset));
}

// The flush has to come before the position changes, or the old bank's content would land in the
// new bank. An unchanged position returns early, which keeps what the program has written in the
// window.
void pc_vga_set_window(pc_machine& m, std::uint32_t position)
{
    if (position == m.vga.window_position)
        return;
    pc_vga_flush_window(m);
    m.vga.window_position = position;
    load_window(m);
}

// Every refusal comes before the first change of state, so a false result leaves mode, window and
// DAC as they were.
bool pc_vga_set_mode(pc_machine& m, int mode, bool linear, bool clear)
{
    pc_vga& vga = m.vga;
    const pc_vesa_mode* vesa = nullptr;
    if (mode >= 0x100) {
        if (vga.config.vbe_version == 0)
            return false;
        // The pointer kept in vga.vesa leads into config.modes, so that list must not be
        // reallocated while the mode is set. If a number is listed twice, the last entry wins.
        for (const pc_vesa_mode& candidate : vga.config.modes)
            if (candidate.number == mode)
                vesa = &candidate;
        if (!vesa)
            return false;
        if (linear && !vesa->linear)
            return false;
        if (!linear && !vesa->windowed)
            return false;
        int bytes = vesa->bits == 8 ? 1 : 2;
        // The product is taken in 64 bits because 16-bit dimensions can exceed 32 bits. 800x600 at
        // 16 bits needs 960,000 bytes, which fits in 4 MB but not in 256 KB.
        if (static_cast<std::uint64_t>(vesa->width) * bytes * vesa->height > vga.memory.size())
            return false;
    } else if (mode != 0x13 && mode != 3) {
        return false;
    }

    // This must run while window_active and window_position still describe the old mode; a mode
    // set without clearing then keeps the last writes.
    pc_vga_flush_window(m);
    vga.mode = mode;
    vga.vesa = vesa;
    vga.linear_enabled = vesa && linear;
    vga.graphics = mode != 3;
    vga.text_in_use = vga.started;
    vga.window_active = vga.graphics && !vga.linear_enabled;
    vga.window_position = 0;
    vga.display_start = 0;
    if (vesa) {
        vga.width = vesa->width, vga.height = vesa->height, vga.bits = vesa->bits;
        vga.bytes_per_line = vesa->width * (vesa->bits == 8 ? 1 : 2);
    } else if (mode == 0x13) {
        vga.width = 320, vga.height = 200, vga.bits = 8, vga.bytes_per_line = 320;
    } else {
        vga.width = 80, vga.height = 25, vga.bits = 0, vga.bytes_per_line = 160;
    }
    // Clearing comes before load_window below, so that the new window starts from the cleared
    // memory.
    if (clear)
        std::fill(vga.memory.begin(), vga.memory.end(), 0);
    load_default_dac(vga);
    std::uint8_t* text = m.low.data() + PC_TEXT_BASE;
    if (mode == 3) {
        // The window is inactive in text mode, so these zeros never reach video memory.
        std::memset(m.low.data() + PC_WINDOW_BASE, 0, PC_WINDOW_BYTES);
        if (clear)
            for (int cell = 0; cell < 0x4000; ++cell)
                text[cell * 2] = 0x20, text[cell * 2 + 1] = 0x07;
    } else {
        load_window(m);
    }
    // BIOS data area: mode, columns, cursor of page 0.
    m.low[0x449] = static_cast<std::uint8_t>(mode >= 0x100 ? 0x13 : mode);
    pc_poke16(m, 0x44A, mode == 3 ? 80 : 40);
    pc_poke16(m, 0x450, 0);
    m.low[0x460] = 7, m.low[0x461] = 6;
    pc_vga_present(m);
    return true;
}

// If several blanks have begun since the last call, the picture is still presented just once,
// because presented_frame jumps to the current count.
void pc_vga_update(pc_machine& m)
{
    std::uint64_t blanks = blanks_begun(m);
    if (blanks > m.vga.presented_frame) {
        m.vga.presented_frame = blanks;
        pc_vga_present(m);
    }
}

std::uint64_t pc_vga_next_retrace_ns(const pc_machine& m)
{
    std::uint64_t frame_start = m.time_ns - m.time_ns % FRAME_NS;
    std::uint64_t retrace = frame_start + RETRACE_FIRST * LINE_NS;
    return retrace > m.time_ns ? retrace : retrace + FRAME_NS;
}

void pc_vga_present(pc_machine& m)
{
    pc_vga& vga = m.vga;
    if (!vga.graphics) {
        // Once the card has started and a text screen was shown, text_in_use stays set, so a
        // screen that is blanked again is still presented.
        if (!vga.text_in_use && !text_screen_touched(m))
            return;
        vga.text_in_use = vga.started;
        host_text_screen screen;
        std::memcpy(screen.cells.data(), m.low.data() + PC_TEXT_BASE, HOST_TEXT_BYTES);
        screen.cursor_column = m.low[0x450];
        screen.cursor_row = m.low[0x451];
        screen.cursor_visible = (m.low[0x461] & 0x20) == 0 && screen.cursor_row < HOST_TEXT_ROWS &&
                                screen.cursor_column < HOST_TEXT_COLUMNS;
        m.host->present_text(screen);
        return;
    }
    pc_vga_flush_window(m);
    std::uint64_t page = static_cast<std::uint64_t>(vga.bytes_per_line) * vga.height;
    std::uint32_t start = vga.display_start;
    // A page that would run past the end of memory is shown from offset 0. In 4 MB, a 640x480 page
    // at 8 bits (307,200 bytes) can start at 3,887,104 at the latest.
    if (start + page > vga.memory.size())
        start = 0;
    host_frame frame;
    // The host gets a pointer straight into video memory, not a copy; the palette pointer likewise
    // leads into the card's own state.
    frame.pixels = vga.memory.data() + start;
    frame.width = vga.width;
    frame.height = vga.height;
    frame.pitch = vga.bytes_per_line;
    frame.bits_per_pixel = vga.bits;
    if (vga.bits == 8) {
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c) {
                std::uint8_t v = vga.dac[i][c];
                // A 6-bit value is widened by repeating its top two bits at the bottom, so the
                // full range is reached: 63 becomes 255, 42 becomes 170 and 0 stays 0.
                vga.frame_palette[static_cast<std::size_t>(i * 3 + c)] =
                    vga.dac_bits == 8 ? v : static_cast<std::uint8_t>(((v & 0x3F) << 2) | ((v >> 4) & 3));
            }
        frame.palette = vga.frame_palette.data();
    } else if (vga.bits == 15) {
        frame.red_mask = 0x7C00, frame.green_mask = 0x03E0, frame.blue_mask = 0x001F;
    } else {
        frame.red_mask = 0xF800, frame.green_mask = 0x07E0, frame.blue_mask = 0x001F;
    }
    m.host->present(frame);
}

std::uint8_t pc_vga_read(pc_machine& m, std::uint16_t port)
{
    pc_vga& vga = m.vga;
    switch (port) {
    // The index reads back as written, but only its low three bits select a register: index 0Ah
    // reaches register 2.
    case 0x3C5: return vga.sequencer[vga.sequencer_index & 7];
    case 0x3C4: return vga.sequencer_index;
    case 0x3C6: return vga.pel_mask;
    case 0x3C7: return vga.dac_reading ? 0x03 : 0x00;
    case 0x3C8: return vga.dac_write_index;
    case 0x3C9: {
        // Reading has its own index and component, apart from those for writing, so it does not
        // disturb a half-written colour.
        std::uint8_t value = vga.dac[vga.dac_read_index][vga.dac_read_component];
        if (++vga.dac_read_component == 3) {
            vga.dac_read_component = 0;
            ++vga.dac_read_index;
        }
        return value;
    }
    case 0x3CC: return vga.misc_output;
    case 0x3D4: return vga.crtc_index;
    case 0x3D5: return vga.crtc[vga.crtc_index & 31];
    case 0x3DA: return read_status(m);
    default: return 0xFF;
    }
}

void pc_vga_write(pc_machine& m, std::uint16_t port, std::uint8_t value)
{
    pc_vga& vga = m.vga;
    switch (port) {
    case 0x3C4: vga.sequencer_index = value; break;
    case 0x3C5: vga.sequencer[vga.sequencer_index & 7] = value; break;
    case 0x3C6: vga.pel_mask = value; break;
    // Setting an index restarts at red, so an unfinished triple is abandoned.
    case 0x3C7:
        vga.dac_read_index = value;
        vga.dac_read_component = 0;
        vga.dac_reading = true;
        break;
    case 0x3C8:
        vga.dac_write_index = value;
        vga.dac_write_component = 0;
        vga.dac_reading = false;
        break;
    case 0x3C9:
        // Each component takes effect at once, without waiting for the whole triple. With a 6-bit
        // DAC the top two bits are dropped: FFh is stored as 3Fh.
        vga.dac[vga.dac_write_index][vga.dac_write_component] =
            vga.dac_bits == 8 ? value : static_cast<std::uint8_t>(value & 0x3F);
        if (++vga.dac_write_component == 3) {
            vga.dac_write_component = 0;
            ++vga.dac_write_index;
        }
        break;
    case 0x3C2: vga.misc_output = value; break;
    case 0x3D4: vga.crtc_index = value; break;
    case 0x3D5: vga.crtc[vga.crtc_index & 31] = value; break;
    default: break;
    }
}

// This leaves presented_frame alone, so the next vertical blank still presents as usual.
void pc_video_present() { pc_vga_present(pc_machine_get()); }

pc_video_state pc_video_get_state()
{
    pc_machine& m = pc_machine_get();
    const pc_vga& vga = m.vga;
    pc_video_state state;
    state.mode = vga.mode;
    state.graphics = vga.graphics;
    state.linear_enabled = vga.linear_enabled;
    state.width = vga.width, state.height = vga.height, state.bits = vga.bits;
    state.bytes_per_line = vga.bytes_per_line;
    state.display_start = vga.display_start;
    state.window_position = vga.window_position;
    state.dac_bits = vga.dac_bits;
    std::memcpy(state.dac, vga.dac, sizeof state.dac);
    return state;
}

// While the window is active, writes through this pointer to the part it covers are overwritten by
// the next flush. The pointer holds until pc_vga_init assigns the memory anew.
std::uint8_t* pc_video_memory()
{
    pc_machine& m = pc_machine_get();
    pc_vga_flush_window(m);
    return m.vga.memory.data();
}
