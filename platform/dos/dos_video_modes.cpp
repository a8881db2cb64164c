// The DOS mode set: VGA mode 13h or a VESA mode, and the way back to text.
#include <cstring>

#include "platform/common/common_state.h"
#include "platform/common/error_report.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "platform/pc/bios_calls.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_video.h"
#include "platform/dos/vesa.h"
#include "platform/pc/dpmi.h"

namespace {

// Switches the display between text and graphics and prepares the mode record and page layout that
// drawing relies on. Mode 13h is set up here with a linear page and a back buffer, while VESA
// requests go on to set_vesa_mode. Shutting down returns to text and drops the layout, and a
// second call does nothing. The palette buffer in conventional memory outlives mode changes.
constexpr uint32_t PALETTE_BUFFER_SIZE = 1024;

}  // namespace

dos_memory_block alloc_dos_memory(uint32_t size)
{
    dos_memory_block block;
    // Rounded up to whole 16-byte paragraphs: 1024 bytes take 64 and 1025 take 65.
    if (!pc_dpmi_allocate_dos_memory((size + 15) / 16, block.segment, block.selector))
        FatalErrorMessageBox("alloc_dos_memory", "Unable to allocate %u bytes of DOS memory", unsigned(size));
    block.linear = uint32_t(block.segment) * 16;
    return block;
}

uint8_t* dos_memory_ptr(const dos_memory_block& block, uint32_t size)
{
    return block.linear ? pc_linear_ptr(block.linear, size) : nullptr;
}

std::unique_ptr<uint8_t[]> dos_new_back_buffer(int page_size)
{
    return std::make_unique<uint8_t[]>(size_t(page_size));  // value-initialised: zero
}

void dos_ensure_palette_buffer()
{
    if (!platform_dos.video.palette_buffer.linear)
        platform_dos.video.palette_buffer = alloc_dos_memory(PALETTE_BUFFER_SIZE);
}

void set_mode_13h()
{
    // When the mode is already on, clearing the shown page replaces the BIOS call and the settling
    // wait; this still uses the old layout.
    if (platform_common.vidman_mode_info.mode_set && platform_dos.video.bios_mode == BIOS_MODE_13H) {
        vidman_clear_screen(0, 1);
    } else {
        bios_set_video_mode(BIOS_MODE_13H);
        platform_dos.video.bios_mode = BIOS_MODE_13H;
        timer_wait(DOS_MODE_SET_WAIT);
    }

    vidman_mode_record& m = platform_common.vidman_mode_info;
    m.width = 320;
    m.height = 200;
    m.colours = 256;
    m.bytes_per_line = 320;
    m.bytes_per_pixel = 1;
    m.page_size = 64000;
    m.red_shift = m.green_shift = m.blue_shift = 0;
    m.red_mask = m.green_mask = m.blue_mask = 0;
    m.low_colour = 1;
    m.high_colour = 0;

    dos_page_layout layout;
    layout.linear = true;
    layout.page_count = 1;
    layout.pages[0] = pc_linear_ptr(VGA_WINDOW, uint32_t(m.page_size));
    layout.visible = layout.pages[0];
    layout.back_buffer = dos_new_back_buffer(m.page_size);
    m.target_page_ptr = layout.back_buffer.get();
    // The move keeps the new back buffer's address, so target_page_ptr stays valid, and it frees
    // the buffer of the previous layout.
    platform_dos.video.layout = std::move(layout);

    platform_dos.video.vesa_palette = false;
    platform_dos.video.dac_shift = 2;
    dos_ensure_palette_buffer();

    vidman_reset_view_state();
    m.mode_set = 1;
}

int vidman_set_graphics(int use_vesa, int width, int height, int colour_code, int page_flip, int)
{
    if (!use_vesa) {
        set_mode_13h();
        return 0;
    }
    return set_vesa_mode(width, height, colour_code, page_flip) == 0 ? 0 : 1;
}

void vidman_shutdown()
{
    if (!platform_common.vidman_mode_info.mode_set)
        return;
    platform_common.vidman_mode_info.mode_set = 0;
    // Cleared before the layout is replaced below, which frees the back buffer this may point
    // into.
    platform_common.vidman_mode_info.target_page_ptr = nullptr;
    bios_set_video_mode(BIOS_TEXT_MODE);
    platform_dos.video.bios_mode = NO_BIOS_MODE;
    platform_dos.video.layout = dos_page_layout{};
}
