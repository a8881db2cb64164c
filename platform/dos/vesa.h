// The VESA BIOS Extensions as the mode set uses them: real-mode calls
// through the extender, the controller and mode information blocks, and
// the mode list read once per run.
#pragma once

#include <cstdint>

#include "platform/pc/dpmi.h"

constexpr uint16_t VBE_SUCCESS = 0x004F;
constexpr uint16_t VBE_LIST_END = 0xFFFF;

// Offsets in the controller information block.
namespace vbe_controller {
constexpr int SIGNATURE = 0;
constexpr int VERSION = 4;
constexpr int CAPABILITIES = 10;
constexpr int VIDEO_MODE_PTR = 14;
constexpr int SIZE = 512;
}  // namespace vbe_controller

// Offsets in the mode information block.
namespace vbe_mode {
constexpr int ATTRIBUTES = 0;
constexpr int WIN_GRANULARITY = 4;
constexpr int WIN_A_SEGMENT = 8;
constexpr int BYTES_PER_SCAN_LINE = 16;
constexpr int X_RESOLUTION = 18;
constexpr int Y_RESOLUTION = 20;
constexpr int BITS_PER_PIXEL = 25;
constexpr int MEMORY_MODEL = 27;
constexpr int NUMBER_OF_IMAGE_PAGES = 29;
constexpr int RED_MASK_SIZE = 31;
constexpr int RED_FIELD_POSITION = 32;
constexpr int GREEN_MASK_SIZE = 33;
constexpr int GREEN_FIELD_POSITION = 34;
constexpr int BLUE_MASK_SIZE = 35;
constexpr int BLUE_FIELD_POSITION = 36;
constexpr int PHYS_BASE_PTR = 40;
constexpr int SIZE = 256;

constexpr uint16_t ATTR_SUPPORTED = 0x01;
constexpr uint16_t ATTR_OPTIONAL_INFO = 0x02;
constexpr uint16_t ATTR_COLOUR = 0x08;
constexpr uint16_t ATTR_GRAPHICS = 0x10;
constexpr uint16_t ATTR_NO_VGA_WINDOW = 0x40;
constexpr uint16_t ATTR_LINEAR = 0x80;

constexpr int MODEL_PACKED_PIXEL = 4;
constexpr int MODEL_DIRECT_COLOUR = 6;
}  // namespace vbe_mode

// Runs a real-mode interrupt; non-zero when the service fails or AX is not
// 004Fh (callers of non-VESA services ignore the result).
int vbe_bios_call(int interrupt, pc_real_mode_regs& regs);

// Maps the 4 KB pages covering a physical range; the linear address of the
// physical address, or 0 when the mapping failed.
uint32_t map_physical_to_linear(uint32_t physical, uint32_t size);

// The mode set of a VESA mode of exactly this size and depth: 0 on
// success, 1 when none fits (the previous mode stays as it was).
int set_vesa_mode(int width, int height, int colour_code, int page_flip);

// Forgets the controller information, the mode list and the unavailable
// flag (platform_dos_reset).
void vesa_reset();
// How many modes the first VESA request listed.
int vesa_listed_mode_count();
