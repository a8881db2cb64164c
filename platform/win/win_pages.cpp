// Showing frames: copies from the virtual surface to the screen, flips,
// clearing, spare pages.
#include <cstring>

#include "core/memory.h"
#include "platform/common/common_state.h"
#include "platform/common/error_report.h"
#include "platform/common/vidman.h"
#include "platform/win/win_platform.h"
#include "platform/win/win_video.h"

struct spare_page_record {
    surf_surface* surface;
    surf_description description;
    uint8_t* locked_ptr;  // null while unlocked
    int mode_serial;      // the mode set the surface was made under
};

namespace {

void check(const char* place, int32_t result, const char* message)
{
    if (result != SURF_OK)
        FatalErrorMessageBox(place, message, unsigned(result));
}

int32_t fill(surf_surface* surface)
{
    return surf_blt(surface, nullptr, nullptr, nullptr, SURF_BLT_COLOUR_FILL | SURF_BLT_WAIT, 0);
}

int32_t copy(surf_surface* to, surf_surface* from, const surf_rect* rect)
{
    return surf_blt(to, rect, from, rect, SURF_BLT_WAIT, 0);
}

// Mode X shows its pages only by flipping, so both pages hold the same
// picture: whatever is copied into the back page is shown by a flip and
// copied into the new back page too.
void show_through_flip(const char* place, const surf_rect* rect)
{
    win_video_state& v = platform_win.video;
    check(place, copy(v.back_buffer, v.virtual_page, rect), "Blt (Attached) Failed (%X)");
    check(place, surf_flip(v.primary, SURF_FLIP_WAIT), "Flip Failed (%X)");
    check(place, copy(v.back_buffer, v.virtual_page, rect), "Blt (Attached) Failed (%X)");
}

}  // namespace

void vidman_clear_screen(int clear_target, int clear_displayed)
{
    if (!platform_common.vidman_mode_info.mode_set)
        return;
    const char* place = "vidman_clear_screen";
    win_video_state& v = platform_win.video;
    const int held = release_virtual_lock();
    if (clear_target)
        check(place, fill(v.virtual_page), "Blt (Virtual) Failed (%X)");
    bool restored = false;
    if (clear_displayed && screen_pages_ready(restored)) {
        if (v.mode_x) {
            check(place, fill(v.back_buffer), "Blt (Attached) Failed (%X)");
            check(place, surf_flip(v.primary, SURF_FLIP_WAIT), "Flip Failed (%X)");
            check(place, fill(v.back_buffer), "Blt (Attached) Failed (%X)");
        } else {
            check(place, fill(v.primary), "Blt (Primary) Failed (%X)");
            if (v.page_flipping)
                check(place, fill(v.back_buffer), "Blt (Attached) Failed (%X)");
        }
    }
    restore_virtual_lock(place, held);
}

void vidman_page_flip(int whole_screen, int x0, int y0, int x1, int y1)
{
    if (!vidman_flip_rect(whole_screen, x0, y0, x1, y1))
        return;
    const char* place = "vidman_page_flip";
    win_video_state& v = platform_win.video;
    bool restored = false;
    if (!screen_pages_ready(restored))
        return;
    if (restored) {
        whole_screen = 1;
        vidman_flip_rect(whole_screen, x0, y0, x1, y1);
    }
    const surf_rect rect = {x0, y0, x1 + 1, y1 + 1};
    const int held = release_virtual_lock();
    if (v.mode_x) {
        show_through_flip(place, &rect);
    } else if (v.page_flipping) {
        check(place, copy(v.back_buffer, v.virtual_page, &rect), "Blt (Attached) Failed (%X)");
        check(place, surf_flip(v.primary, SURF_FLIP_WAIT), "Flip Failed (%X)");
        if (whole_screen)
            check(place, copy(v.back_buffer, v.primary, nullptr), "Blt Failed (%X)");
    } else {
        check(place, copy(v.primary, v.virtual_page, &rect), "Blt (Primary) Failed (%X)");
    }
    restore_virtual_lock(place, held);
}

void vidman_unhide_area(int x0, int y0, int x1, int y1)
{
    if (!platform_common.vidman_mode_info.mode_set || !vidman_clip_to_screen(x0, y0, x1, y1))
        return;
    const char* place = "vidman_unhide_area";
    win_video_state& v = platform_win.video;
    bool restored = false;
    if (!screen_pages_ready(restored))
        return;
    if (restored)
        vidman_flip_rect(1, x0, y0, x1, y1);
    const surf_rect rect = {x0, y0, x1 + 1, y1 + 1};
    const int held = release_virtual_lock();
    if (v.mode_x) {
        show_through_flip(place, &rect);
    } else {
        check(place, copy(v.primary, v.virtual_page, &rect), "Blt Failed (%X)");
        if (v.page_flipping)
            check(place, copy(v.back_buffer, v.virtual_page, &rect), "Blt Failed (%X)");
    }
    restore_virtual_lock(place, held);
}

int vidman_can_flip() { return platform_win.video.page_flipping && !platform_win.video.mode_x; }

namespace {

void lock_spare_page(spare_page page)
{
    if (page->locked_ptr)
        return;
    const int32_t result = surf_lock(page->surface, &page->description, SURF_LOCK_WAIT);
    check("lock_spare_page", result, "Lock (Spare) Failed (%X)");
    page->locked_ptr = page->description.memory;
}

void unlock_spare_page(spare_page page)
{
    if (!page->locked_ptr)
        return;
    surf_unlock(page->surface);
    page->locked_ptr = nullptr;
}

// A surface of the screen's size in the mode in force, locked.
int32_t make_spare_surface(spare_page page)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    surf_description wanted;
    wanted.caps = SURF_CAPS_OFFSCREEN | SURF_CAPS_SYSTEM_MEMORY;
    wanted.width = m.width;
    wanted.height = m.height;
    const int32_t result = surf_create_surface(platform_win.video.display, wanted, &page->surface);
    if (result != SURF_OK)
        return result;
    page->mode_serial = platform_win.video.mode_serial;
    lock_spare_page(page);
    return SURF_OK;
}

// A mode set makes the screen's surfaces anew, and a surface made before
// it takes no copies to or from them: a spare page of an earlier mode is
// made again in the mode in force before it is used. Its picture goes
// with it where the mode has the picture's size and depth, as when a
// movie's mode came between (the page stays locked, so its pixels can
// still be read).
void spare_page_in_mode(const char* place, spare_page page)
{
    const win_video_state& v = platform_win.video;
    if (page->mode_serial == v.mode_serial)
        return;
    // A surface made under an earlier display went with it.
    const bool alive = page->mode_serial >= v.display_serial;
    surf_surface* const old_surface = page->surface;
    const surf_description old = page->description;
    const uint8_t* const old_pixels = alive ? page->locked_ptr : nullptr;
    page->surface = nullptr;
    page->locked_ptr = nullptr;
    check(place, make_spare_surface(page), "CreateSurface (Spare) Failed (%X)");
    const surf_description& now = page->description;
    if (old_pixels && old.width == now.width && old.height == now.height &&
        old.format.bits == now.format.bits) {
        const size_t line = size_t(now.width) * size_t(now.format.bits / 8);
        for (int y = 0; y < now.height; ++y)
            std::memcpy(page->locked_ptr + size_t(y) * size_t(now.pitch),
                        old_pixels + size_t(y) * size_t(old.pitch), line);
    }
    if (alive) {
        if (old_pixels)
            surf_unlock(old_surface);
        surf_release(old_surface);
    }
}

// Copies the whole of one surface into the other with both unlocked.
void copy_pages(const char* place, spare_page page, bool to_spare)
{
    win_video_state& v = platform_win.video;
    spare_page_in_mode(place, page);
    unlock_spare_page(page);
    const int held = release_virtual_lock();
    const int32_t result = to_spare ? copy(page->surface, v.virtual_page, nullptr)
                                    : copy(v.virtual_page, page->surface, nullptr);
    check(place, result, "Blt Failed (%X)");
    restore_virtual_lock(place, held);
    lock_spare_page(page);
}

}  // namespace

spare_page vidman_allocate_spare_page()
{
    if (!platform_common.vidman_mode_info.mode_set)
        return nullptr;
    auto* page = static_cast<spare_page_record*>(calloc_or_die(sizeof(spare_page_record)));
    const int32_t result = make_spare_surface(page);
    if (result != SURF_OK) {
        mem_free(page);
        FatalErrorMessageBox("vidman_allocate_spare_page", "CreateSurface (Spare) Failed (%X)",
                             unsigned(result));
    }
    return page;
}

void vidman_free_spare_page(spare_page page)
{
    if (!page)
        return;
    if (page->mode_serial >= platform_win.video.display_serial) {
        unlock_spare_page(page);
        surf_release(page->surface);
    }
    mem_free(page);
}

void vidman_copy_target_to_spare_page(spare_page page)
{
    if (platform_common.vidman_mode_info.mode_set && page)
        copy_pages("vidman_copy_target_to_spare_page", page, true);
}

void vidman_copy_spare_to_target_page(spare_page page)
{
    if (platform_common.vidman_mode_info.mode_set && page)
        copy_pages("vidman_copy_spare_to_target_page", page, false);
}

uint8_t* vidman_get_spare_page_ptr(spare_page page)
{
    if (page && platform_common.vidman_mode_info.mode_set)
        spare_page_in_mode("vidman_get_spare_page_ptr", page);
    if (!page || !page->locked_ptr)
        FatalErrorMessageBox("vidman_get_spare_page_ptr", "Spare page not locked!");
    return page->locked_ptr;
}

int vidman_get_spare_page_pitch(spare_page page)
{
    if (!page)
        return 0;
    if (platform_common.vidman_mode_info.mode_set)
        spare_page_in_mode("vidman_get_spare_page_pitch", page);
    return page->description.pitch;
}
