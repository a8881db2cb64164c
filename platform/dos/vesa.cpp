// VESA mode set: controller information, the mode list (read once), and
// the search for the listed mode of exactly the wanted size and depth.
#include "platform/dos/vesa.h"

#include <algorithm>
#include <cstring>

#include "base/byte_order.h"
#include "platform/common/common_state.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_video.h"

namespace {

constexpr uint32_t LINEAR_MAP_SIZE = 4u * 1024 * 1024 - 1;
constexpr uint16_t VBE_VERSION_1_1 = 0x101;
constexpr uint16_t VBE_VERSION_1_2 = 0x102;
constexpr uint16_t USE_LINEAR_FRAME_BUFFER = 0x4000;
// A list that never ends is walked no further than this.
constexpr int MAX_MODE_NUMBERS = 0x10000;

enum try_result { MODE_ACCEPTED = 0, MODE_NOT_WANTED = -3, MODE_REFUSED = -4 };

// The copy must reach at least byte 43 of the information block, since plan_layout reads the
// 32-bit PHYS_BASE_PTR at offset 40 from it.
struct listed_mode {
    uint16_t number;
    uint8_t info[VESA_MODE_INFO_COPY];
};

struct vesa_state {
    bool unavailable = false;
    bool controller_read = false;
    uint16_t version = 0;
    dos_memory_block controller;
    dos_memory_block mode_info;
    bool listed = false;
    int mode_count = 0;
    listed_mode modes[MAX_VESA_MODES];
};

vesa_state vesa;

// The three standard 256-colour modes of BIOSes that omit the optional
// mode information.
bool fill_in_optional_info(uint16_t mode, uint8_t* info)
{
    int width = 0, height = 0;
    switch (mode) {
    case 0x100:
        width = 640;
        height = 400;
        break;
    case 0x101:
        width = 640;
        height = 480;
        break;
    case 0x103:
        width = 800;
        height = 600;
        break;
    default: return false;
    }
    put_le16(info + vbe_mode::X_RESOLUTION, uint16_t(width));
    put_le16(info + vbe_mode::Y_RESOLUTION, uint16_t(height));
    info[vbe_mode::BITS_PER_PIXEL] = 8;
    info[vbe_mode::MEMORY_MODEL] = vbe_mode::MODEL_PACKED_PIXEL;
    const uint16_t pitch = le16(info + vbe_mode::BYTES_PER_SCAN_LINE);
    if (pitch < height)
        put_le16(info + vbe_mode::BYTES_PER_SCAN_LINE, uint16_t(pitch * 2));
    return true;
}

// Decides whether a mode enters the list: supported, colour, graphics, from 320x200 to 800x600,
// and reachable through a linear frame buffer or the VGA window. It may fill in missing fields of
// info, and the list then copies the completed block.
bool mode_usable(uint16_t mode, uint8_t* info)
{
    using namespace vbe_mode;
    const uint16_t attributes = le16(info + ATTRIBUTES);
    const uint16_t required = ATTR_SUPPORTED | ATTR_COLOUR | ATTR_GRAPHICS;
    if ((attributes & required) != required)
        return false;
    if (!(attributes & ATTR_OPTIONAL_INFO) && !fill_in_optional_info(mode, info))
        return false;
    const int width = le16(info + X_RESOLUTION);
    const int height = le16(info + Y_RESOLUTION);
    if (width == 0 || height == 0)
        return false;
    // The attribute alone is not enough: without a physical address there is nothing to map, so
    // such a mode counts as banked and needs the VGA window.
    const bool linear = (attributes & ATTR_LINEAR) && le32(info + PHYS_BASE_PTR) != 0;
    if (!linear && (attributes & ATTR_NO_VGA_WINDOW))
        return false;
    const int model = info[MEMORY_MODEL];
    const int bits = info[BITS_PER_PIXEL];
    if (model != MODEL_PACKED_PIXEL && model != MODEL_DIRECT_COLOUR)
        return false;
    if (width < 320 || width > 800 || height < 200 || height > 600)
        return false;
    return (bits == 8 && model == MODEL_PACKED_PIXEL) ||
           ((bits == 15 || bits == 16) && model == MODEL_DIRECT_COLOUR);
}

void vbe_list_modes()
{
    vesa.listed = true;
    vesa.mode_count = 0;
    const uint8_t* controller = dos_memory_ptr(vesa.controller, vbe_controller::SIZE);
    const uint32_t far_ptr = le32(controller + vbe_controller::VIDEO_MODE_PTR);
    // The list pointer is a real-mode segment and offset: C000:0100 arrives as 0xC0000100 and
    // becomes 0xC0000 + 0x100 = 0xC0100.
    uint32_t at = (far_ptr >> 16) * 16 + (far_ptr & 0xFFFF);
    uint8_t* info = dos_memory_ptr(vesa.mode_info, vbe_mode::SIZE);
    for (int walked = 0; walked < MAX_MODE_NUMBERS && vesa.mode_count < MAX_VESA_MODES; ++walked, at += 2) {
        const uint8_t* entry = pc_linear_ptr(at, 2);
        if (!entry)
            break;
        const uint16_t mode = le16(entry);
        if (mode == VBE_LIST_END)
            break;
        // Cleared for each mode, so a field the BIOS leaves unwritten reads as 0 and not as the
        // previous mode's value.
        std::memset(info, 0, vbe_mode::SIZE);
        pc_real_mode_regs regs;
        regs.eax = 0x4F01;
        regs.ecx = mode;
        // The BIOS runs in real mode and writes through ES:DI, so the block lies in DOS memory and
        // is named by its segment with offset 0.
        regs.es = vesa.mode_info.segment;
        regs.edi = 0;
        if (vbe_bios_call(0x10, regs) != 0 || !mode_usable(mode, info))
            continue;
        listed_mode& listed = vesa.modes[vesa.mode_count++];
        listed.number = mode;
        std::memcpy(listed.info, info, VESA_MODE_INFO_COPY);
    }
}

// Reads the controller information once; false when VESA is unavailable.
bool read_controller_info()
{
    if (vesa.controller_read)
        return true;
    // Set before the call, so it means that the query was made, not that it succeeded. After a
    // failure the caller must set unavailable, because a second call would return true.
    vesa.controller_read = true;
    vesa.controller = alloc_dos_memory(vbe_controller::SIZE);
    vesa.mode_info = alloc_dos_memory(vbe_mode::SIZE);
    uint8_t* controller = dos_memory_ptr(vesa.controller, vbe_controller::SIZE);
    std::memset(controller, 0, vbe_controller::SIZE);
    std::memcpy(controller, "VBE2", 4);  // asks for VBE 2.0 information
    pc_real_mode_regs regs;
    regs.eax = 0x4F00;
    regs.es = vesa.controller.segment;
    regs.edi = 0;
    if (vbe_bios_call(0x10, regs) != 0)
        return false;
    uint16_t version = le16(controller + vbe_controller::VERSION);
    // Versions reported in the wrong form.
    if (version == 0x110)
        version = 0x101;
    else if (version == 0x120)
        version = 0x102;
    vesa.version = version;
    // The BIOS answers by replacing the VBE2 request with VESA, so a block that still holds the
    // request is rejected.
    return version >= VBE_VERSION_1_1 && std::memcmp(controller, "VESA", 4) == 0;
}

// The screen pages of a linear mode; false when the frame buffer cannot
// be reached.
bool map_linear_pages(const uint8_t* info, int page_size, int page_count, dos_page_layout& layout)
{
    const uint32_t linear = map_physical_to_linear(le32(info + vbe_mode::PHYS_BASE_PTR), LINEAR_MAP_SIZE);
    if (linear == 0)
        return false;
    uint8_t* base = pc_linear_ptr(linear, uint32_t(page_size) * uint32_t(page_count));
    if (!base)
        return false;
    layout.page_count = page_count;
    for (int k = 0; k < page_count; ++k)
        layout.pages[k] = base + k * page_size;
    return true;
}

// Page layout of a mode, first that applies: flipping, linear, banked.
bool plan_layout(const uint8_t* info, int page_size, bool flip_wanted, dos_page_layout& layout)
{
    using namespace vbe_mode;
    const bool linear = (le16(info + ATTRIBUTES) & ATTR_LINEAR) && le32(info + PHYS_BASE_PTR) != 0;
    const int image_pages = info[NUMBER_OF_IMAGE_PAGES];
    layout.vesa_mode = true;
    // The field counts the pages beyond the first: 2 means three pages, the fewest accepted for
    // flipping. If the mapping fails, the mode is refused; there is no second attempt with a
    // single page.
    if (flip_wanted && linear && image_pages >= 2) {
        layout.linear = true;
        layout.flipping = true;
        return map_linear_pages(info, page_size, std::min(image_pages + 1, MAX_SCREEN_PAGES), layout);
    }
    if (linear) {
        layout.linear = true;
        return map_linear_pages(info, page_size, 1, layout);
    }
    layout.banked = true;
    const int granularity = le16(info + WIN_GRANULARITY);
    // Bank numbers count in units of the granularity in KB, so a step of 64 KB is 16 for a
    // granularity of 4 and 1 for 64. A granularity of 0 or above 64 also gives 1.
    layout.bank_step = granularity == 0 ? 1 : std::max(1, 64 / granularity);
    layout.current_bank = NO_BANK;
    const uint16_t segment = le16(info + WIN_A_SEGMENT);
    layout.window = pc_linear_ptr(segment ? uint32_t(segment) * 16 : VGA_WINDOW, VGA_WINDOW_SIZE);
    layout.page_count = 1;
    layout.pages[0] = layout.window;
    return layout.window != nullptr;
}

void fill_mode_info(const uint8_t* info)
{
    using namespace vbe_mode;
    vidman_mode_record& m = platform_common.vidman_mode_info;
    const int bits = info[BITS_PER_PIXEL];
    m.width = le16(info + X_RESOLUTION);
    m.height = le16(info + Y_RESOLUTION);
    m.colours = 1 << bits;
    m.bytes_per_line = le16(info + BYTES_PER_SCAN_LINE);
    m.bytes_per_pixel = bits == 8 ? 1 : 2;
    m.page_size = m.height * m.bytes_per_line;
    m.red_shift = m.green_shift = m.blue_shift = 0;
    m.red_mask = m.green_mask = m.blue_mask = 0;
    if (bits != 8) {
        vidman_channel_layout(info[RED_FIELD_POSITION], info[RED_MASK_SIZE], m.red_shift, m.red_mask);
        vidman_channel_layout(info[GREEN_FIELD_POSITION], info[GREEN_MASK_SIZE], m.green_shift, m.green_mask);
        vidman_channel_layout(info[BLUE_FIELD_POSITION], info[BLUE_MASK_SIZE], m.blue_shift, m.blue_mask);
    }
    m.low_colour = bits == 8;
    m.high_colour = bits != 8;
}

// 8-bit DAC when the BIOS can switch it, else the VGA's 6-bit DAC.
void choose_dac()
{
    platform_dos.video.vesa_palette = false;
    // The shift takes 8-bit palette values down to the width of the DAC, 2 for a 6-bit one. High
    // colour does not use the palette, so it gets 0 and no BIOS call.
    platform_dos.video.dac_shift = platform_common.vidman_mode_info.high_colour ? 0 : 2;
    if (platform_common.vidman_mode_info.high_colour)
        return;
    pc_real_mode_regs regs;
    regs.eax = 0x4F08;
    regs.ebx = 0x0800;  // BL = 0 set, BH = 8 bits
    if (vbe_bios_call(0x10, regs) != 0)
        return;
    // BH returns the width the BIOS really set, which may be less than the 8 asked for: 8 gives a
    // shift of 0, 6 gives 2. An answer out of range keeps the 6-bit setup.
    const int dac_width = (regs.ebx >> 8) & 0xFF;
    if (dac_width < 1 || dac_width > 8)
        return;
    platform_dos.video.vesa_palette = true;
    platform_dos.video.dac_shift = 8 - dac_width;
}

// Plans the layout first, then asks the BIOS, and changes the shared state last, so a refusal
// leaves the old layout and mode record in place. flip_wanted is only a wish: plan_layout may
// still choose a single page.
int try_mode(const listed_mode& mode, int width, int height, int colour_code, bool flip_wanted)
{
    using namespace vbe_mode;
    const uint8_t* info = mode.info;
    static constexpr int BITS_OF_CODE[3] = {8, 15, 16};
    if (le16(info + X_RESOLUTION) != width || le16(info + Y_RESOLUTION) != height)
        return MODE_NOT_WANTED;
    // Codes 0, 1 and 2 ask for 8, 15 and 16 bits. The range test must come before the table
    // lookup.
    if (colour_code < 0 || colour_code > 2 || info[BITS_PER_PIXEL] != BITS_OF_CODE[colour_code])
        return MODE_NOT_WANTED;

    // The pages must be reachable before the mode is used at all.
    const int page_size = height * le16(info + BYTES_PER_SCAN_LINE);
    dos_page_layout layout;
    if (!plan_layout(info, page_size, flip_wanted, layout))
        return MODE_REFUSED;

    // The mode is already set, so clearing the screen replaces the BIOS switch and its wait. A
    // flipping display may be showing a later page, hence the return to start 0.
    if (platform_common.vidman_mode_info.mode_set && mode.number == platform_dos.video.bios_mode) {
        vidman_clear_screen(1, 1);
        if (platform_dos.video.layout.flipping)
            vbe_set_display_start(0);
    } else {
        pc_real_mode_regs regs;
        regs.eax = 0x4F02;
        regs.ebx = mode.number | (layout.linear ? USE_LINEAR_FRAME_BUFFER : 0);
        if (vbe_bios_call(0x10, regs) != 0)
            return MODE_REFUSED;
        platform_dos.video.bios_mode = mode.number;
        timer_wait(DOS_MODE_SET_WAIT);
    }

    // Must run before choose_dac, which reads high_colour, and before the back buffer is made,
    // which takes its size from page_size.
    fill_mode_info(info);
    choose_dac();
    dos_ensure_palette_buffer();
    layout.visible = layout.pages[0];
    layout.displayed = 0;
    // With flipping, drawing starts on page 1 while page 0 is shown. Otherwise it goes to a
    // separate back buffer and page 0 stays the visible one.
    if (layout.flipping) {
        layout.target = 1;
        platform_common.vidman_mode_info.target_page_ptr = layout.pages[1];
    } else {
        layout.back_buffer = dos_new_back_buffer(platform_common.vidman_mode_info.page_size);
        layout.target = 0;
        platform_common.vidman_mode_info.target_page_ptr = layout.back_buffer.get();
    }
    platform_dos.video.layout = std::move(layout);
    vidman_reset_view_state();
    platform_common.vidman_mode_info.mode_set = 1;
    return MODE_ACCEPTED;
}

}  // namespace

// regs carries the request in and the answer out, so callers can read results from it, as
// choose_dac does with BH.
int vbe_bios_call(int interrupt, pc_real_mode_regs& regs)
{
    if (!pc_dpmi_real_mode_interrupt(interrupt, regs))
        return 1;
    return (regs.eax & 0xFFFF) != VBE_SUCCESS;
}

uint32_t map_physical_to_linear(uint32_t physical, uint32_t size)
{
    // Mapping works in whole pages. For physical 0xE0000800 and size 0x1000 the start is
    // 0xE0000000 and the end 0xE0002000, so two pages are mapped and the 0x800 is added back to
    // the result.
    const uint32_t page_start = physical & ~0xFFFu;
    // Worked out in 64 bits, so that a range close to 4 GB does not wrap round to 0.
    const uint64_t end = (uint64_t(physical) + size + 0xFFF) & ~uint64_t(0xFFF);
    uint32_t linear = 0;
    if (!pc_dpmi_map_physical(page_start, uint32_t(end - page_start), linear))
        return 0;
    return linear + (physical - page_start);
}

int set_vesa_mode(int width, int height, int colour_code, int page_flip)
{
    if (vesa.unavailable)
        return 1;
    if (!read_controller_info()) {
        vesa.unavailable = true;
        return 1;
    }
    // High colour needs VBE 1.2. This turns down only the one request and leaves unavailable
    // alone, so an 8-bit mode can still be set.
    if (colour_code != 0 && vesa.version < VBE_VERSION_1_2)
        return 1;
    if (!vesa.listed)
        vbe_list_modes();
    for (int i = 0; i < vesa.mode_count; ++i)
        if (try_mode(vesa.modes[i], width, height, colour_code, page_flip != 0) == MODE_ACCEPTED)
            return 0;
    return 1;
}

// A mode_count of 0 is enough to empty the list: the old entries are not read and the next
// vbe_list_modes writes over them.
void vesa_reset()
{
    vesa.unavailable = false;
    vesa.controller_read = false;
    vesa.listed = false;
    vesa.mode_count = 0;
    vesa.version = 0;
}

int vesa_listed_mode_count() { return vesa.mode_count; }
