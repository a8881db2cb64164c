// The VGA card: its configuration (the VESA modes its BIOS offers) and
// what tests and tools may look at. Programs reach the card through
// ports (DAC, CRTC, sequencer, 3DAh), the video BIOS (int 10h through
// pc_dpmi_real_mode_interrupt) and video memory (pc_linear_ptr at
// A0000h, B8000h or the mapped linear frame buffer).
//
// The card shows its visible page through the host: after a mode set,
// when the display start moves (4F07h), and at the first poll point of
// each vertical retrace (70 per second of machine time).
#pragma once

#include <cstdint>
#include <vector>

struct pc_vesa_mode {
    std::uint16_t number = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bits = 8;     // 8 (packed pixel), 15 (5-5-5) or 16 (5-6-5)
    bool linear = true;        // offers the linear frame buffer (attribute bit 7)
    bool windowed = true;      // offers the A0000h window (attribute bit 6 clear)
    int image_pages = -1;      // reported NumberOfImagePages; -1: as memory allows
    bool refuses_set = false;  // listed, but 4F02h fails (a BIOS that cannot set it)
};

struct pc_card_config {
    std::vector<pc_vesa_mode> modes;           // in the order the BIOS lists them
    std::uint32_t memory_bytes = 4u << 20;     // video memory
    std::uint16_t vbe_version = 0x200;         // reported version; 0: no VESA BIOS
    bool optional_info = true;                 // mode information has the optional fields (bit 1)
    bool dac_switchable = true;                // 4F08h can switch the DAC to 8 bits
    bool palette_function = true;              // 4F09h works
    std::uint32_t lfb_physical = 0xE0000000u;  // PhysBasePtr of linear modes
    std::uint16_t window_granularity_kb = 64;
};

// The default card: 320x200, 320x240, 400x300, 512x384, 640x400, 640x480
// and 800x600 at 8, 15 and 16 bits, each banked and linear, 4 MB.
pc_card_config pc_card_default();
// A VGA without VESA BIOS: mode 13h only.
pc_card_config pc_card_vga_only();
// The default modes on a card without a linear frame buffer (banked only).
pc_card_config pc_card_banked_only();

// Shows the visible page now (tools, tests and the bench).
void pc_video_present();

// What the card shows, for tests: the BIOS mode (03h, 13h or a VESA
// number), the visible picture's geometry and its first byte in video
// memory, and the DAC (256 x {r, g, b} at the DAC width).
struct pc_video_state {
    int mode = 3;
    bool graphics = false;
    bool linear_enabled = false;  // the mode was set with the linear frame buffer
    int width = 0, height = 0, bits = 0, bytes_per_line = 0;
    std::uint32_t display_start = 0;    // byte offset of the visible page in video memory
    std::uint32_t window_position = 0;  // bank (granularity units) of the A0000h window
    int dac_bits = 6;
    std::uint8_t dac[256][3] = {};
};
pc_video_state pc_video_get_state();
// Video memory itself (memory_bytes long); the A0000h window's content
// is written back first.
std::uint8_t* pc_video_memory();
