// The DOS video back end's state: the page layout chosen by the mode set
// (page flipping in the linear frame buffer, one linear page fed from a
// memory back buffer, or the banked 64 KB window fed from a back buffer)
// and the palette upload state, held in platform_dos.video
// (platform/dos/dos_platform.h). Shared by the mode set (dos_video_modes),
// the page operations (dos_pages) and the palette upload (dos_palette).
#pragma once

#include <cstdint>
#include <memory>

constexpr int MAX_SCREEN_PAGES = 3;
constexpr int MAX_VESA_MODES = 48;
constexpr int VESA_MODE_INFO_COPY = 50;
constexpr int NO_BIOS_MODE = -1;
constexpr int NO_BANK = -1;
constexpr uint32_t VGA_WINDOW = 0xA0000;
constexpr uint32_t VGA_WINDOW_SIZE = 0x10000;
// Seconds a monitor is given to settle after a mode change.
constexpr float DOS_MODE_SET_WAIT = 0.3f;

// A block of conventional memory for the BIOS calls.
struct dos_memory_block {
    uint32_t linear = 0;  // 0: not allocated
    uint16_t segment = 0;
    uint16_t selector = 0;
};

struct dos_page_layout {
    bool vesa_mode = false;
    bool linear = false;
    bool banked = false;
    bool flipping = false;
    int page_count = 0;
    uint8_t* pages[MAX_SCREEN_PAGES] = {};
    std::unique_ptr<uint8_t[]> back_buffer;  // null with page flipping
    uint8_t* window = nullptr;               // banked: the 64 KB window
    int bank_step = 1;                       // banks per 64 KB
    int current_bank = NO_BANK;
    int displayed = 0;
    int target = 0;
    uint8_t* visible = nullptr;
};

struct dos_video_state {
    int bios_mode = NO_BIOS_MODE;
    dos_page_layout layout;
    // Palette upload.
    bool vesa_palette = false;
    int dac_shift = 2;
    dos_memory_block palette_buffer;
};

// Conventional memory: (size + 15) / 16 paragraphs; fatal when none is free.
dos_memory_block alloc_dos_memory(uint32_t size);
// Host pointer of a block.
uint8_t* dos_memory_ptr(const dos_memory_block& block, uint32_t size);

// A new zeroed back buffer of the page size.
std::unique_ptr<uint8_t[]> dos_new_back_buffer(int page_size);
// Allocates the 1024-byte palette buffer when missing.
void dos_ensure_palette_buffer();

// VESA 4F07h: shows the page (during vertical retrace); it becomes the
// displayed page.
void vbe_set_display_start(int page);
// VESA 4F05h on windows A and B.
void vbe_set_bank(int bank);

// VGA mode 13h: 320x200, 256 colours, one page at A0000h fed from a back
// buffer.
void set_mode_13h();
