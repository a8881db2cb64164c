// ANTIC: the display list walked one scanline at a time, its interrupts,
// VCOUNT, and the per-line timing duties of POKEY it hosts.
#pragma once

#include <cstdint>

namespace emu {

struct display_list_state {
    int dlist_pointer;       // next display-list byte
    int scan_address;        // playfield data, advanced by the renderers
    int lines_left;          // scanlines left in the current mode line
    int dli_pending;         // the current instruction asked for a DLI
    uint8_t fetch_next;      // the next displayed line fetches an instruction
    uint8_t jvb_wait;        // jump-and-wait met: rest until line 0
    uint8_t mode;            // ANTIC mode of the current mode line (0 blank/jump)
    uint8_t hscroll_extra;   // 2 with the horizontal-scroll bit, else 0
    uint8_t vscroll_active;  // inside a vertically scrolled region
    int row_skip;            // rows skipped at the top of the first scrolled line
    int row_base;            // base of the character-row formula (8 unscrolled)
};

extern display_list_state dlist_state;

// Scanlines per mode line, by ANTIC mode (0 and 1 set their own count).
inline constexpr uint8_t mode_line_height[16] = {0, 0, 8, 10, 8, 16, 8, 16, 8, 4, 4, 2, 1, 2, 1, 1};

// One scanline (0 to 312), after the CPU slices of that line.
void antic_scanline(int line);

void dlist_state_reset();

}  // namespace emu
