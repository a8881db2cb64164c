// Showing frames: page flipping, rectangle copies to a linear page or
// through the banked 64 KB window, clearing, spare pages.
#include <algorithm>
#include <cstring>

#include "core/memory.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_video.h"
#include "platform/dos/vesa.h"

// Brings finished frames from the page being drawn to the screen and keeps off-screen copies of
// pages. The layout in platform_dos.video decides the path: with flipping the display start moves
// to the target page, otherwise the changed rectangle is copied line by line, straight to the
// visible page or bank by bank through the window. A flip can move target_page_ptr to another
// page, so a pointer taken earlier may no longer name the page to draw on. Showing, clearing and
// page copies do nothing until a mode is set. Spare pages are separate heap blocks that live until
// vidman_free_spare_page.
struct spare_page_record {
    uint8_t* pixels;
    size_t size;
};

namespace {

dos_page_layout& layout() { return platform_dos.video.layout; }

// Runs op(window offset, source offset, bytes) for each bank-sized piece
// of the screen range [offset, offset + size).
template <typename Op> void for_each_bank_piece(uint32_t offset, uint32_t size, Op op)
{
    uint32_t done = 0;
    while (done < size) {
        const uint32_t at = offset + done;
        // The upper part of the offset is the bank, and a piece ends at the next 64 KB border.
        // Offset 65000 with size 1000 gives 536 bytes at window offset 65000 in bank 0, then 464
        // bytes at window offset 0 in bank 1.
        const int bank = int(at >> 16);
        const uint32_t window_offset = at & 0xFFFF;
        const uint32_t piece = std::min(size - done, VGA_WINDOW_SIZE - window_offset);
        // current_bank is NO_BANK in a fresh layout, so the first piece selects its bank even when
        // that is bank 0; further pieces in the same bank skip the BIOS call.
        if (bank != layout().current_bank)
            vbe_set_bank(bank);
        op(window_offset, done, piece);
        done += piece;
    }
}

void banked_copy(const uint8_t* source, uint32_t offset, uint32_t size)
{
    uint8_t* window = layout().window;
    for_each_bank_piece(offset, size, [&](uint32_t window_offset, uint32_t from, uint32_t piece) {
        std::memcpy(window + window_offset, source + from, piece);
    });
}

void banked_fill(uint32_t offset, uint32_t size, uint8_t value)
{
    uint8_t* window = layout().window;
    for_each_bank_piece(offset, size, [&](uint32_t window_offset, uint32_t, uint32_t piece) {
        std::memset(window + window_offset, value, piece);
    });
}

// Copies the lines of a clipped rectangle from one page to another (or to
// the screen through the window when `to` is null).
void copy_rect(const uint8_t* from, uint8_t* to, int x0, int y0, int x1, int y1)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    // Both corners belong to the rectangle: x0 = 10 and x1 = 19 at two bytes per pixel give 20
    // bytes.
    const uint32_t bytes = uint32_t((x1 - x0 + 1) * m.bytes_per_pixel);
    for (int y = y0; y <= y1; ++y) {
        const uint32_t offset = uint32_t(y * m.bytes_per_line + x0 * m.bytes_per_pixel);
        if (to)
            std::memcpy(to + offset, from + offset, bytes);
        else
            banked_copy(from + offset, offset, bytes);
    }
}

// The draw target's rectangle onto the screen the layout shows.
void show_rect(int x0, int y0, int x1, int y1)
{
    dos_page_layout& l = layout();
    const uint8_t* target = platform_common.vidman_mode_info.target_page_ptr;
    if (!target)
        return;
    if (l.flipping) {
        // Whichever other page is on the display gets the rectangle, and so do the rest, so that
        // later flips do not bring back the old area.
        for (int k = 0; k < l.page_count; ++k)
            if (k != l.target)
                copy_rect(target, l.pages[k], x0, y0, x1, y1);
    } else if (l.banked) {
        copy_rect(target, nullptr, x0, y0, x1, y1);
    } else if (target != l.visible) {
        // Drawing that went straight into the visible page is already on the screen, hence the
        // test before this copy.
        copy_rect(target, l.visible, x0, y0, x1, y1);
    }
}

}  // namespace

void vbe_set_display_start(int page)
{
    if (!platform_common.vidman_mode_info.mode_set)
        return;
    pc_real_mode_regs regs;
    regs.eax = 0x4F07;
    regs.ebx = 0x80;  // during vertical retrace
    regs.ecx = 0;
    regs.edx = uint32_t(page * platform_common.vidman_mode_info.height);
    vbe_bios_call(0x10, regs);
    layout().displayed = page;
}

void vbe_set_bank(int bank)
{
    layout().current_bank = bank;
    // Both windows are moved, so the bank is right whichever of the two the card uses for writing.
    for (uint32_t window = 0; window < 2; ++window) {
        pc_real_mode_regs regs;
        regs.eax = 0x4F05;
        regs.ebx = window;
        // The BIOS counts in the card's own steps: with 16 steps to 64 KB, bank 3 becomes 48.
        regs.edx = uint32_t(bank * layout().bank_step);
        vbe_bios_call(0x10, regs);
    }
}

void vidman_page_flip(int whole_screen, int x0, int y0, int x1, int y1)
{
    if (!vidman_flip_rect(whole_screen, x0, y0, x1, y1))
        return;
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    dos_page_layout& l = layout();
    if (!l.flipping) {
        show_rect(x0, y0, x1, y1);
        return;
    }
    // The whole target page is shown; a whole-screen flip also copies it
    // into every other page so that all of them hold the finished frame.
    vbe_set_display_start(l.target);
    if (whole_screen)
        for (int k = 0; k < l.page_count; ++k)
            if (k != l.target)
                std::memcpy(l.pages[k], l.pages[l.target], size_t(m.page_size));
    l.visible = l.pages[l.displayed];
    // The target advances only now because the copies above read pages[l.target] as the finished
    // frame. With three pages it runs 0, 1, 2, 0, and target_page_ptr has to follow or drawing
    // would go on in the page just shown.
    l.target = (l.target + 1) % l.page_count;
    platform_common.vidman_mode_info.target_page_ptr = l.pages[l.target];
}

void vidman_unhide_area(int x0, int y0, int x1, int y1)
{
    if (!platform_common.vidman_mode_info.mode_set || !vidman_clip_to_screen(x0, y0, x1, y1))
        return;
    show_rect(x0, y0, x1, y1);
}

void vidman_clear_screen(int clear_target, int clear_displayed)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set)
        return;
    dos_page_layout& l = layout();
    if (clear_displayed) {
        if (l.banked) {
            for (int y = 0; y < m.height; ++y)
                banked_fill(uint32_t(y * m.bytes_per_line), uint32_t(m.bytes_per_line), 0);
        } else {
            // With flipping the target page is left out, since clear_target alone decides about
            // it.
            for (int k = 0; k < l.page_count; ++k)
                if (!(l.flipping && k == l.target) && l.pages[k])
                    std::memset(l.pages[k], 0, size_t(m.page_size));
        }
    }
    if (clear_target) {
        uint8_t* target = l.flipping ? l.pages[l.target] : l.back_buffer.get();
        if (target)
            std::memset(target, 0, size_t(m.page_size));
    }
}

uint8_t* vidman_get_target_page()
{
    return platform_common.vidman_mode_info.mode_set ? platform_common.vidman_mode_info.target_page_ptr
                                                     : nullptr;
}

void vidman_start_render() {}
void vidman_end_render() {}

// After a partial flip the next target page can still hold an older frame, so with flipping a
// caller cannot build on what it drew before.
int vidman_target_persists() { return !layout().flipping; }

int vidman_can_flip() { return layout().flipping; }

int restore_lost_pages() { return 0; }

spare_page vidman_allocate_spare_page()
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set)
        return nullptr;
    const size_t size = size_t(m.bytes_per_line) * size_t(m.height);
    auto* page = static_cast<spare_page_record*>(mem_alloc(sizeof(spare_page_record)));
    page->pixels = static_cast<uint8_t*>(calloc_or_die(size));
    page->size = size;
    return page;
}

void vidman_free_spare_page(spare_page page)
{
    if (!page)
        return;
    mem_free(page->pixels);
    mem_free(page);
}

// A spare page made in another mode may be smaller than the page: only
// what fits is copied.
void vidman_copy_target_to_spare_page(spare_page page)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set || !page || !m.target_page_ptr)
        return;
    std::memcpy(page->pixels, m.target_page_ptr, std::min(page->size, size_t(m.page_size)));
}

void vidman_copy_spare_to_target_page(spare_page page)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set || !page || !m.target_page_ptr)
        return;
    std::memcpy(m.target_page_ptr, page->pixels, std::min(page->size, size_t(m.page_size)));
}

uint8_t* vidman_get_spare_page_ptr(spare_page page) { return page ? page->pixels : nullptr; }

int vidman_get_spare_page_pitch(spare_page page) { return platform_common.vidman_mode_info.bytes_per_line; }
