// The scanline step: walks the display list, keeps the vertical-blank
// and display-list interrupt state, publishes VCOUNT, steps RANDOM, and
// hands each visible line to its mode renderer and then to GTIA.
#include "emulator/video/antic.h"

#include "emulator/chips/chip_regs.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/video/frame_buffer.h"
#include "emulator/video/gtia.h"
#include "emulator/video/playfield.h"

namespace emu {

display_list_state dlist_state;

namespace {

constexpr int POT_SCAN_END_LINE = 228;
constexpr int VBLANK_LINE = 248;
constexpr int VBLANK_NMI_LINE = 249;

void fetch_instruction()
{
    display_list_state& d = dlist_state;
    const chip_register_record& c = chip_regs;
    d.fetch_next = 0;
    const uint8_t b = memory.mem[d.dlist_pointer];
    d.dlist_pointer = (d.dlist_pointer + 1) & 0xFFFF;
    const int kind = b & 15;
    if (kind == 0) {
        d.mode = 0;
        d.lines_left = ((b >> 4) & 7) + 1;
    } else if (kind == 1) {
        d.mode = 0;
        d.lines_left = 1;
        if (b & 0x40)
            d.jvb_wait = 1;
        d.dlist_pointer = mem_word(d.dlist_pointer);
    } else {
        if (b & 0x40) {
            d.scan_address = mem_word(d.dlist_pointer);
            d.dlist_pointer = (d.dlist_pointer + 2) & 0xFFFF;
        }
        d.mode = uint8_t(kind);
        d.hscroll_extra = (b & 0x10) ? 2 : 0;
        const int height = mode_line_height[kind];
        const int v = c.VSCROL & 7;
        d.lines_left = height;
        const bool scrolled = b & 0x20;
        if (!scrolled && !d.vscroll_active) {
            d.row_base = 8;
        } else if (scrolled && !d.vscroll_active) {
            d.row_skip = v;
            d.lines_left = height - v;
            d.row_base = v + 8;
            d.vscroll_active = 1;
        } else if (scrolled) {
            d.row_skip = 0;
            d.row_base = 8;
        } else {
            d.lines_left = height - 7 + v;
            d.row_base = d.lines_left;
            d.vscroll_active = 0;
        }
        // A scrolled line of a short mode would otherwise never reach its
        // end and stall the display list for the rest of the frame.
        if (d.lines_left < 1)
            d.lines_left = 1;
    }
    if ((c.NMIEN & 0x80) && (b & 0x80))
        d.dli_pending = 1;
}

// RANDOM reaches memory only when something may read it (see
// random_publish); these are the display's reads of a line.
inline bool reaches_page_d2(int first, int last) { return first <= 0xD2FF && last >= 0xD200; }

void publish_random_for_display_list()
{
    const int p = dlist_state.dlist_pointer;
    if (reaches_page_d2(p, p + 3))
        random_publish();
}

// The playfield bytes of the line, the character set and the player and
// missile memory, each taken at its widest.
void publish_random_for_line_data()
{
    const chip_register_record& c = chip_regs;
    const int scan = dlist_state.scan_address;
    const int charset = (c.CHBASE & 0xFC) << 8;
    const int objects = (c.PMBASE & 0xF8) << 8;
    if (reaches_page_d2(scan - 2, scan + 50) || reaches_page_d2(charset, c.CHBASE * 256 + 1032) ||
        reaches_page_d2(objects, objects + 0x800))
        random_publish();
}

}  // namespace

void dlist_state_reset()
{
    dlist_state = {};
    dlist_state.row_base = 8;
}

void antic_scanline(int line)
{
    display_list_state& d = dlist_state;
    chip_register_record& c = chip_regs;

    if (line == 0) {
        d.jvb_wait = 0;
        d.fetch_next = 1;
        d.lines_left = 0;
        d.row_skip = 0;
        d.row_base = 8;
        d.vscroll_active = 0;
        d.dlist_pointer = c.DLISTL + 256 * c.DLISTH;
    }

    uint8_t background = (c.PRIOR & 0xC0) ? 0 : c.COLBK;
    c.NMIST &= 0x7F;

    if (line == POT_SCAN_END_LINE && memory.mem[ADDR_ALLPOT] != 0)
        reg_image_set(ADDR_ALLPOT, 0);
    if (line == VBLANK_LINE) {
        c.NMIST |= 0x40;
        reg_image_set(ADDR_NMIST, c.NMIST);
    }
    if (line == VBLANK_NMI_LINE && (c.NMIEN & 0x40))
        emu_state.pending_interrupts |= PENDING_NMI;

    reg_image_set(ADDR_VCOUNT, uint8_t(line / 2));
    random_step();

    if (line < FIRST_DRAWN_SCANLINE || line > LAST_DRAWN_SCANLINE)
        return;

    const int row = line - FIRST_DRAWN_SCANLINE;
    const bool drawing = emu_state.draw_this_frame == 1;
    if (drawing)
        playfield_line_setup(row, background);

    if ((c.DMACTL & 0x20) && !d.jvb_wait && (c.DMACTL & 3)) {
        if (d.fetch_next) {
            publish_random_for_display_list();
            fetch_instruction();
        }
        if (d.lines_left == 1 && d.dli_pending) {
            emu_state.pending_interrupts |= PENDING_NMI;
            c.NMIST |= 0x80;
            d.dli_pending = 0;
        }
        if (drawing) {
            publish_random_for_line_data();
            antic_mode_line(row);
            if ((d.mode == 2 || d.mode == 3 || d.mode == 15) && !(c.PRIOR & 0xC0))
                background = c.COLPF2;
        }
        if (--d.lines_left == 0)
            d.fetch_next = 1;
        if (drawing)
            gtia_line(row, background);
    } else if (drawing) {
        blank_fill(row);
    }

    if (line % 8 == 0)
        serial_tick();

    if ((c.IRQEN & 0x01) && emu_state.pending_interrupts == 0 && (line & 1)) {
        emu_state.pending_interrupts |= PENDING_IRQ;
        c.IRQST &= 0xFE;
    }

    reg_image_set(ADDR_NMIST, c.NMIST);
}

}  // namespace emu
