// The display-surface library: the display, its surfaces and palettes.
#include <algorithm>
#include <cstring>

#include "platform/win32/win32_state.h"

namespace {

// What restored or fresh video memory holds before anything is drawn.
constexpr uint8_t UNDEFINED_CONTENT = 0xCD;

// Both flags are needed; mode setting, flipping primaries and restoring all depend on this test.
bool exclusive(const surf_display& d)
{
    return (d.cooperative_level & SURF_COOP_EXCLUSIVE) && (d.cooperative_level & SURF_COOP_FULLSCREEN);
}

// Compares the current mode with the options at the time of the call, so changing the options can
// change the answer for a mode already set.
bool is_mode_x(const surf_display& d)
{
    const surf_options& o = win32_state().surface_options;
    return std::any_of(o.mode_x_modes.begin(), o.mode_x_modes.end(), [&](const surf_mode& m) {
        return m.width == d.width && m.height == d.height && m.bits == d.bits;
    });
}

surf_pixel_format format_of_bits(int bits)
{
    surf_pixel_format f;
    f.bits = bits;
    if (bits == 8) {
        f.flags = SURF_FORMAT_PALETTE_8;
    } else {
        f.flags = SURF_FORMAT_RGB;
        // Sixteen bits split 5-6-5: red in bits 11 to 15, green in 5 to 10, blue in 0 to 4. Every
        // depth other than 8 gets these masks.
        f.red_mask = 0xF800;
        f.green_mask = 0x07E0;
        f.blue_mask = 0x001F;
    }
    return f;
}

// The display owns the surface. It is held by pointer, so the address returned stays good when the
// list grows, until remove_surface or the end of the display destroys it.
surf_surface* new_surface(surf_display& d, int width, int height, uint32_t caps, bool video_memory)
{
    auto surface = std::make_unique<surf_surface>();
    surf_description& desc = surface->description;
    desc.width = width;
    desc.height = height;
    desc.format = format_of_bits(d.bits);
    // Rows are packed without padding: 640 pixels at 16 bits give a pitch of 1280, and 480 such
    // rows take 614400 bytes.
    desc.pitch = width * (d.bits / 8);
    desc.caps = caps | (video_memory ? SURF_CAPS_VIDEO_MEMORY : SURF_CAPS_SYSTEM_MEMORY);
    surface->video_memory = video_memory;
    // Ties the surface to the mode it was made in; surf_blt and surf_restore refuse it once the
    // display's serial has moved on.
    surface->mode_serial = d.mode_serial;
    surface->pixels.assign(size_t(desc.pitch) * size_t(height), video_memory ? UNDEFINED_CONTENT : 0);
    d.surfaces.push_back(std::move(surface));
    return d.surfaces.back().get();
}

// A back buffer carries the primary flag as well, so the missing owner is what tells the front
// surface apart.
surf_surface* front_surface(surf_display& d)
{
    for (auto& s : d.surfaces)
        if ((s->description.caps & SURF_CAPS_PRIMARY) && !s->owner)
            return s.get();
    return nullptr;
}

// Right and bottom are exclusive: on a surface 640 wide, right may be 640 but not 641. Empty and
// reversed rectangles are refused.
bool rect_inside(const surf_rect& r, const surf_surface& s)
{
    return r.left >= 0 && r.top >= 0 && r.right <= s.description.width && r.bottom <= s.description.height &&
           r.left < r.right && r.top < r.bottom;
}

surf_rect whole(const surf_surface& s) { return {0, 0, s.description.width, s.description.height}; }

// Only lowers the count. The caller must run remove_dead_palettes afterwards, or a palette that
// nobody uses stays in the list.
void detach_palette(surf_surface& s)
{
    if (s.palette) {
        --s.palette->references;
        s.palette = nullptr;
    }
}

// The surface is destroyed here, so the caller must read what it still needs from it, such as its
// back buffer, beforehand.
void remove_surface(surf_display& d, surf_surface* surface)
{
    detach_palette(*surface);
    std::erase_if(d.surfaces, [&](const std::unique_ptr<surf_surface>& s) { return s.get() == surface; });
}

void remove_dead_palettes(surf_display& d)
{
    std::erase_if(d.palettes, [](const std::unique_ptr<surf_palette>& p) { return p->references <= 0; });
}

surf_display* display_of_state() { return win32_state().display.get(); }

// A surface of the live display (a handle kept past its display's end is not).
bool valid(const surf_surface* surface)
{
    const surf_display* d = display_of_state();
    return surface && d &&
           std::any_of(d->surfaces.begin(), d->surfaces.end(),
                       [&](const std::unique_ptr<surf_surface>& s) { return s.get() == surface; });
}

// The pointer is only compared with the live list and not followed, so a palette already destroyed
// can be asked about.
bool valid(const surf_palette* palette)
{
    const surf_display* d = display_of_state();
    return palette && d &&
           std::any_of(d->palettes.begin(), d->palettes.end(),
                       [&](const std::unique_ptr<surf_palette>& p) { return p.get() == palette; });
}

// The back buffer of such a mode has an owner and so does not count; surf_blt may still draw into
// it.
bool in_mode_x_front(surf_display& d, surf_surface* s)
{
    return s && is_mode_x(d) && (s->description.caps & SURF_CAPS_PRIMARY) && !s->owner;
}

}  // namespace

surf_options surf_default_options()
{
    // The sizes of the PC's video card, the modes the setup program offers
    // for both games: every setting it writes is a mode here.
    surf_options o;
    for (const int bits : {8, 16})
        for (const auto& [w, h] :
             {std::pair{320, 200}, {320, 240}, {400, 300}, {512, 384}, {640, 400}, {640, 480}, {800, 600}})
            o.modes.push_back({w, h, bits});
    // This mode is in the ordinary list too, but being listed here makes surf_set_display_mode
    // demand SURF_COOP_ALLOW_MODE_X for it.
    o.mode_x_modes = {{320, 240, 8}};
    return o;
}

void surf_set_options(const surf_options& options) { win32_state().surface_options = options; }

// ---- The display ---------------------------------------------------------------

int32_t surf_display_create(surf_display** display)
{
    *display = nullptr;
    win32_system& s = win32_state();
    int32_t code;
    if (win32_call_fails("surf_display_create", code))
        return code;
    // One display exists at a time; a second request fails until surf_display_release has ended
    // the first.
    if (s.display)
        return SURF_ERR_GENERIC;
    s.display = std::make_unique<surf_display>();
    *display = s.display.get();
    return SURF_OK;
}

void surf_display_release(surf_display* display)
{
    win32_system& s = win32_state();
    if (display && s.display.get() == display)
        s.display.reset();
}

int32_t surf_set_cooperative_level(surf_display* display, win32_window* window, uint32_t flags)
{
    int32_t code;
    if (win32_call_fails("surf_set_cooperative_level", code))
        return code;
    if (!display)
        return SURF_ERR_INVALID_PARAMS;
    // Exclusive use requires both a window and the fullscreen flag; other levels may come without
    // a window.
    if ((flags & SURF_COOP_EXCLUSIVE) && (!window || !(flags & SURF_COOP_FULLSCREEN)))
        return SURF_ERR_INVALID_PARAMS;
    display->cooperative_level = flags;
    display->window = window;
    // Giving up exclusive use stops surf_present from sending frames until a mode is set or a
    // surface restored.
    if (!(flags & SURF_COOP_EXCLUSIVE))
        display->desktop_shown = true;
    return SURF_OK;
}

int32_t surf_set_display_mode(surf_display* display, int width, int height, int bits)
{
    int32_t code;
    if (win32_call_fails("surf_set_display_mode", code))
        return code;
    if (!display)
        return SURF_ERR_INVALID_PARAMS;
    // The cooperative level must be set first. All checks come before any change, so a refused
    // mode leaves the current one and its surfaces as they were.
    if (!exclusive(*display))
        return SURF_ERR_NO_EXCLUSIVE;
    const surf_options& o = win32_state().surface_options;
    const auto listed = [&](const std::vector<surf_mode>& modes) {
        return std::any_of(modes.begin(), modes.end(), [&](const surf_mode& m) {
            return m.width == width && m.height == height && m.bits == bits;
        });
    };
    const bool mode_x = listed(o.mode_x_modes);
    if (!listed(o.modes) && !mode_x)
        return SURF_ERR_UNSUPPORTED_MODE;
    if (mode_x && !(display->cooperative_level & SURF_COOP_ALLOW_MODE_X))
        return SURF_ERR_UNSUPPORTED_MODE;
    display->width = width;
    display->height = height;
    display->bits = bits;
    // Surfaces in system memory are not marked lost below, so the new serial is what shows that
    // they belong to an earlier mode.
    ++display->mode_serial;
    display->desktop_shown = false;
    // Video memory of the old mode is gone.
    for (auto& s : display->surfaces)
        if (s->video_memory)
            s->lost = true;
    return SURF_OK;
}

int32_t surf_restore_display_mode(surf_display* display)
{
    if (!display)
        return SURF_ERR_INVALID_PARAMS;
    // A depth of 0 means no mode is set, and surf_create_surface refuses to work until there is
    // one.
    display->width = display->height = display->bits = 0;
    ++display->mode_serial;
    display->desktop_shown = true;
    return SURF_OK;
}

int32_t surf_flip_to_desktop(surf_display* display)
{
    if (!display)
        return SURF_ERR_INVALID_PARAMS;
    display->desktop_shown = true;
    return SURF_OK;
}

int32_t surf_get_caps(surf_display* display, surf_caps* driver, surf_caps* emulation)
{
    int32_t code;
    if (win32_call_fails("surf_get_caps", code))
        return code;
    if (!display)
        return SURF_ERR_INVALID_PARAMS;
    // Either pointer may be null when the caller wants only the other answer.
    if (driver)
        *driver = {SURF_CAPS_FLIP | SURF_CAPS_PALETTE, 4u << 20};
    if (emulation)
        *emulation = {SURF_CAPS_PALETTE, 0};
    return SURF_OK;
}

int32_t surf_create_surface(surf_display* display, const surf_description& wanted, surf_surface** surface)
{
    *surface = nullptr;
    int32_t code;
    if (win32_call_fails("surf_create_surface", code))
        return code;
    if (!display)
        return SURF_ERR_INVALID_PARAMS;
    surf_display& d = *display;
    if (d.bits == 0)
        return SURF_ERR_WRONG_MODE;
    const uint32_t caps = wanted.caps;
    // A primary takes its size and depth from the display mode; the width and height asked for are
    // ignored.
    if (caps & SURF_CAPS_PRIMARY) {
        if (front_surface(d))
            return SURF_ERR_GENERIC;  // one primary at a time
        const bool flipping = caps & SURF_CAPS_FLIP;
        // A flipping primary must be asked for as complex and with exactly one back buffer.
        if (flipping && (!(caps & SURF_CAPS_COMPLEX) || wanted.back_buffers != 1))
            return SURF_ERR_INVALID_PARAMS;
        if (flipping && !exclusive(d))
            return SURF_ERR_NO_EXCLUSIVE;
        const uint32_t mode_caps = is_mode_x(d) ? SURF_CAPS_MODE_X : 0;
        surf_surface* front =
            new_surface(d, d.width, d.height,
                        SURF_CAPS_PRIMARY | mode_caps |
                            (flipping ? SURF_CAPS_FLIP | SURF_CAPS_COMPLEX | SURF_CAPS_FRONT_BUFFER : 0),
                        true);
        if (flipping) {
            // The option moves the back buffer to system memory, where a change of mode or a loss
            // of focus does not mark it lost.
            const bool video = !win32_state().surface_options.back_buffer_in_system_memory;
            surf_surface* back = new_surface(d, d.width, d.height,
                                             SURF_CAPS_PRIMARY | SURF_CAPS_FLIP | SURF_CAPS_COMPLEX |
                                                 SURF_CAPS_BACK_BUFFER | mode_caps,
                                             video);
            // The two links serve different ends: owner keeps the back buffer from being taken for
            // the front or released alone, and back_buffer is what flipping, restoring and
            // releasing follow.
            back->owner = front;
            front->back_buffer = back;
            front->description.back_buffers = 1;
        }
        *surface = front;
        return SURF_OK;
    }
    // Each side may be 1 to 4096 pixels. Without the system memory flag the surface goes to video
    // memory and can be lost.
    if (!(caps & SURF_CAPS_OFFSCREEN) || wanted.width <= 0 || wanted.height <= 0 || wanted.width > 4096 ||
        wanted.height > 4096)
        return SURF_ERR_INVALID_PARAMS;
    *surface =
        new_surface(d, wanted.width, wanted.height, SURF_CAPS_OFFSCREEN, !(caps & SURF_CAPS_SYSTEM_MEMORY));
    return SURF_OK;
}

int32_t surf_create_palette(surf_display* display, uint32_t caps, const surf_palette_entry entries[256],
                            surf_palette** palette)
{
    *palette = nullptr;
    int32_t code;
    if (win32_call_fails("surf_create_palette", code))
        return code;
    if (!display || !entries || !(caps & SURF_PALETTE_8BIT))
        return SURF_ERR_INVALID_PARAMS;
    auto made = std::make_unique<surf_palette>();
    // The 256 entries are copied, so the caller's array may go away; later changes go through
    // surf_palette_set_entries.
    std::memcpy(made->entries, entries, sizeof made->entries);
    made->caps = caps;
    display->palettes.push_back(std::move(made));
    *palette = display->palettes.back().get();
    return SURF_OK;
}

// ---- Surfaces ----------------------------------------------------------------------

void surf_release(surf_surface* surface)
{
    surf_display* d = display_of_state();
    if (!valid(surface) || surface->owner)
        return;  // a back buffer goes with its primary
    // The back buffer goes first, because its pointer is read from the front surface, which the
    // next step destroys.
    if (surface->back_buffer)
        remove_surface(*d, surface->back_buffer);
    remove_surface(*d, surface);
    // Runs after both surfaces have dropped their references, so a palette that only they kept
    // alive goes now.
    remove_dead_palettes(*d);
}

int32_t surf_get_description(surf_surface* surface, surf_description* description)
{
    int32_t code;
    if (win32_call_fails("surf_get_description", code))
        return code;
    if (!valid(surface) || !description)
        return SURF_ERR_INVALID_PARAMS;
    *description = surface->description;
    // Only surf_lock gives out the address of the pixels.
    description->memory = nullptr;
    return SURF_OK;
}

int32_t surf_get_pixel_format(surf_surface* surface, surf_pixel_format* format)
{
    int32_t code;
    if (win32_call_fails("surf_get_pixel_format", code))
        return code;
    if (!valid(surface) || !format)
        return SURF_ERR_INVALID_PARAMS;
    *format = surface->description.format;
    return SURF_OK;
}

int32_t surf_get_attached(surf_surface* surface, surf_surface** back_buffer)
{
    *back_buffer = nullptr;
    int32_t code;
    if (win32_call_fails("surf_get_attached", code))
        return code;
    // A back buffer, an offscreen surface and a primary made without flipping have nothing
    // attached and are refused.
    if (!valid(surface) || !surface->back_buffer)
        return SURF_ERR_INVALID_PARAMS;
    *back_buffer = surface->back_buffer;
    return SURF_OK;
}

int32_t surf_lock(surf_surface* surface, surf_description* description, uint32_t)
{
    int32_t code;
    if (win32_call_fails("surf_lock", code))
        return code;
    if (!valid(surface) || !description)
        return SURF_ERR_INVALID_PARAMS;
    // Nothing of the description is filled in on these refusals, so the caller must check the
    // result before using the memory pointer.
    if (surface->lost)
        return SURF_ERR_LOST;
    if (surface->locked)
        return SURF_ERR_LOCKED;
    // While the flag is set, surf_blt and surf_flip refuse the surface, so the pixels do not move
    // from under the program's pointer.
    surface->locked = true;
    *description = surface->description;
    description->memory = surface->pixels.data();
    return SURF_OK;
}

int32_t surf_unlock(surf_surface* surface)
{
    int32_t code;
    if (win32_call_fails("surf_unlock", code))
        return code;
    // A lost surface can still be unlocked, so a loss between lock and unlock does not leave it
    // locked for good. Unlocking presents nothing.
    if (!valid(surface))
        return SURF_ERR_INVALID_PARAMS;
    if (!surface->locked)
        return SURF_ERR_NOT_LOCKED;
    surface->locked = false;
    return SURF_OK;
}

int32_t surf_blt(surf_surface* dest, const surf_rect* dest_rect, surf_surface* source,
                 const surf_rect* src_rect, uint32_t flags, uint32_t fill_colour)
{
    int32_t code;
    if (win32_call_fails("surf_blt", code))
        return code;
    surf_display* d = display_of_state();
    // A fill uses no source, so each source check below is skipped for it and the source may be
    // null.
    const bool fill = flags & SURF_BLT_COLOUR_FILL;
    if (!d || !valid(dest) || (!fill && !valid(source)))
        return SURF_ERR_INVALID_PARAMS;
    if (dest->lost || (!fill && source->lost))
        return SURF_ERR_LOST;
    if (dest->locked || (!fill && source->locked))
        return SURF_ERR_LOCKED;
    // Catches system memory surfaces kept from an earlier mode, which the lost test above lets
    // through.
    if (dest->mode_serial != d->mode_serial || (!fill && source->mode_serial != d->mode_serial))
        return SURF_ERR_WRONG_MODE;
    // A planar screen takes no copies from memory.
    if (in_mode_x_front(*d, dest) || (!fill && in_mode_x_front(*d, source)))
        return SURF_ERR_UNSUPPORTED_MODE;
    const surf_rect to = dest_rect ? *dest_rect : whole(*dest);
    if (!rect_inside(to, *dest))
        return SURF_ERR_INVALID_RECT;
    const int bytes = dest->description.format.bits / 8;
    // For a rectangle from x = 10 to 20 at 16 bits, a row is 10 * 2 = 20 bytes. With top 2 and
    // pitch 1280 it starts at byte 2 * 1280 + 10 * 2 = 2580.
    const size_t line = size_t(to.right - to.left) * size_t(bytes);
    if (fill) {
        for (int y = to.top; y < to.bottom; ++y) {
            uint8_t* p = dest->pixels.data() + size_t(y) * size_t(dest->description.pitch) +
                         size_t(to.left) * size_t(bytes);
            for (int x = to.left; x < to.right; ++x, p += bytes) {
                // The low byte goes first: the 16-bit colour 0xF800 is stored as 0x00, 0xF8. At 8
                // bits only the low byte of the colour is used, as a palette index.
                p[0] = uint8_t(fill_colour);
                if (bytes == 2)
                    p[1] = uint8_t(fill_colour >> 8);
            }
        }
    } else {
        const surf_rect from = src_rect ? *src_rect : whole(*source);
        if (!rect_inside(from, *source))
            return SURF_ERR_INVALID_RECT;
        // There is no stretching and no change of depth; sizes and formats must agree exactly. The
        // checks come before the first row, so a refused copy changes nothing.
        if (from.right - from.left != to.right - to.left || from.bottom - from.top != to.bottom - to.top ||
            source->description.format.bits != dest->description.format.bits)
            return SURF_ERR_INVALID_PARAMS;
        for (int row = 0; row < to.bottom - to.top; ++row) {
            const uint8_t* s = source->pixels.data() +
                               size_t(from.top + row) * size_t(source->description.pitch) +
                               size_t(from.left) * size_t(bytes);
            uint8_t* t = dest->pixels.data() + size_t(to.top + row) * size_t(dest->description.pitch) +
                         size_t(to.left) * size_t(bytes);
            // Source and destination may be the same surface, and memmove keeps a row intact when
            // its two ranges overlap.
            std::memmove(t, s, line);
        }
    }
    // Only drawing on the front surface is shown at once; what goes to the back buffer waits for
    // surf_flip.
    if (dest == front_surface(*d))
        surf_present(*d);
    return SURF_OK;
}

int32_t surf_flip(surf_surface* primary, uint32_t)
{
    int32_t code;
    if (win32_call_fails("surf_flip", code))
        return code;
    surf_display* d = display_of_state();
    // A back buffer passed here fails as well, since only the front surface has a back_buffer
    // link.
    if (!valid(primary) || !primary->back_buffer)
        return SURF_ERR_NOT_FLIPPABLE;
    surf_surface* back = primary->back_buffer;
    if (primary->lost || back->lost)
        return SURF_ERR_LOST;
    if (primary->locked || back->locked)
        return SURF_ERR_LOCKED;
    // The pixel contents change places while both surface objects stay put: the program goes on
    // drawing through the same back buffer pointer and finds there the picture shown before.
    // Addresses from an earlier lock now belong to the other surface.
    std::swap(primary->pixels, back->pixels);
    surf_present(*d);
    return SURF_OK;
}

int32_t surf_is_lost(surf_surface* surface)
{
    // A surface that is no longer in the display is reported as invalid, not as lost.
    if (!valid(surface))
        return SURF_ERR_INVALID_PARAMS;
    return surface->lost ? SURF_ERR_LOST : SURF_OK;
}

int32_t surf_restore(surf_surface* surface)
{
    int32_t code;
    if (win32_call_fails("surf_restore", code))
        return code;
    surf_display* d = display_of_state();
    if (!valid(surface))
        return SURF_ERR_INVALID_PARAMS;
    // A surface from an earlier mode cannot be brought back; it has to be released and created
    // anew.
    if (surface->mode_serial != d->mode_serial)
        return SURF_ERR_WRONG_MODE;
    // Another application still has the screen.
    if (!exclusive(*d) || !win32_has_focus())
        return SURF_ERR_NO_EXCLUSIVE;
    // Restoring a primary brings back its back buffer too. The old picture is gone, so the program
    // must draw again, while a surface that was not lost keeps its pixels.
    for (surf_surface* s : {surface, surface->back_buffer}) {
        if (s && s->lost) {
            s->lost = false;
            std::fill(s->pixels.begin(), s->pixels.end(), UNDEFINED_CONTENT);
        }
    }
    // Lets surf_present send frames again after a loss of focus; no frame is sent from here.
    d->desktop_shown = false;
    return SURF_OK;
}

int32_t surf_set_palette(surf_surface* surface, surf_palette* palette)
{
    int32_t code;
    if (win32_call_fails("surf_set_palette", code))
        return code;
    surf_display* d = display_of_state();
    // A null palette is allowed and only detaches the current one.
    if (!valid(surface) || (palette && !valid(palette)))
        return SURF_ERR_INVALID_PARAMS;
    if (surface->description.format.bits != 8)
        return SURF_ERR_NO_PALETTE;
    // Detaching may bring the count to 0 when the same palette is set again. Dead palettes are
    // removed only after the new reference is counted, so it survives.
    detach_palette(*surface);
    if (palette) {
        surface->palette = palette;
        ++palette->references;
    }
    remove_dead_palettes(*d);
    // New colours change the look of the front surface without any drawing, so it is shown again.
    if (surface == front_surface(*d))
        surf_present(*d);
    return SURF_OK;
}

// ---- Palettes ----------------------------------------------------------------------

void surf_palette_release(surf_palette* palette)
{
    surf_display* d = display_of_state();
    if (!valid(palette))
        return;
    // Gives up one reference. The palette goes only when none is left, so a surface that counts
    // one can keep it alive after this call.
    --palette->references;
    remove_dead_palettes(*d);
}

int32_t surf_palette_set_entries(surf_palette* palette, int first, int count,
                                 const surf_palette_entry* entries)
{
    int32_t code;
    if (win32_call_fails("surf_palette_set_entries", code))
        return code;
    surf_display* d = display_of_state();
    // A range may end exactly at 256: first 200 with count 56 passes, and with 57 it is refused. A
    // count of 0 copies nothing.
    if (!valid(palette) || !entries || first < 0 || count < 0 || first + count > 256)
        return SURF_ERR_INVALID_PARAMS;
    std::memcpy(palette->entries + first, entries, size_t(count) * sizeof(surf_palette_entry));
    surf_surface* front = front_surface(*d);
    // Pixels hold palette indices, so a changed entry recolours the picture at once, but only when
    // the front surface uses this palette.
    if (front && front->palette == palette)
        surf_present(*d);
    return SURF_OK;
}

// ---- Switches and views --------------------------------------------------------------

void surf_focus_lost()
{
    surf_display* d = display_of_state();
    // Without exclusive use there is no screen to give up, so surfaces stay as they are.
    if (!d || !exclusive(*d))
        return;
    for (auto& s : d->surfaces)
        if (s->video_memory)
            s->lost = true;
    // Frames stop until surf_restore or surf_set_display_mode clears this flag.
    d->desktop_shown = true;
}

// Unlike a loss of focus, this leaves desktop_shown alone and ignores the cooperative level;
// virtual_too extends the loss to system memory surfaces.
void surf_lose_surfaces(bool virtual_too)
{
    surf_display* d = display_of_state();
    if (!d)
        return;
    for (auto& s : d->surfaces)
        if (s->video_memory || virtual_too)
            s->lost = true;
}

surf_display_view surf_view()
{
    surf_display_view v;
    const surf_display* d = display_of_state();
    // Without a display the view keeps its default values.
    if (!d)
        return v;
    v.exists = true;
    v.cooperative_level = d->cooperative_level;
    v.width = d->width;
    v.height = d->height;
    v.bits = d->bits;
    v.surfaces = int(d->surfaces.size());
    v.palettes = int(d->palettes.size());
    v.desktop_shown = d->desktop_shown;
    v.presents = d->presents;
    return v;
}

namespace {

// Copies width times pixel size from each row and steps by the pitch, so the result has no gaps
// whatever the pitch is. A null surface gives an empty vector.
std::vector<uint8_t> packed_pixels(const surf_surface* s)
{
    std::vector<uint8_t> out;
    if (!s)
        return out;
    const surf_description& desc = s->description;
    const size_t line = size_t(desc.width) * size_t(desc.format.bits / 8);
    for (int y = 0; y < desc.height; ++y) {
        const uint8_t* row = s->pixels.data() + size_t(y) * size_t(desc.pitch);
        out.insert(out.end(), row, row + line);
    }
    return out;
}

}  // namespace

// A lost surface still yields its stored bytes, since the lost flag is not looked at.
std::vector<uint8_t> surf_front_pixels()
{
    surf_display* d = display_of_state();
    return packed_pixels(d ? front_surface(*d) : nullptr);
}

std::vector<uint8_t> surf_back_pixels()
{
    surf_display* d = display_of_state();
    surf_surface* front = d ? front_surface(*d) : nullptr;
    // Empty when there is no display, no primary, or a primary made without flipping.
    return packed_pixels(front ? front->back_buffer : nullptr);
}

std::vector<uint8_t> surf_front_palette()
{
    std::vector<uint8_t> out;
    surf_display* d = display_of_state();
    surf_surface* front = d ? front_surface(*d) : nullptr;
    // Empty when no palette is attached, even though surf_present then shows an 8-bit surface in
    // the system palette. Otherwise the result is 256 * 3 = 768 bytes.
    if (!front || !front->palette)
        return out;
    for (const surf_palette_entry& e : front->palette->entries) {
        out.push_back(e.red);
        out.push_back(e.green);
        out.push_back(e.blue);
    }
    return out;
}
