// The front surface shown through the host.
#include "platform/win32/win32_state.h"

// Finds the primary surface that has no owner and hands its pixels to the host as one frame, with
// a palette for 8-bit pixels or colour masks otherwise. Nothing is sent while that surface is lost
// or the desktop is shown. The frame only points at the pixels and at a local palette, so the
// palette pointer ends with this call.
void surf_present(surf_display& display)
{
    surf_surface* front = nullptr;
    for (auto& s : display.surfaces)
        if ((s->description.caps & SURF_CAPS_PRIMARY) && !s->owner)
            front = s.get();
    if (!front || front->lost || display.desktop_shown)
        return;
    const surf_description& desc = front->description;
    host_frame frame;
    frame.pixels = front->pixels.data();
    frame.width = desc.width;
    frame.height = desc.height;
    frame.pitch = desc.pitch;
    frame.bits_per_pixel = desc.format.bits;
    uint8_t palette[768] = {};
    if (desc.format.bits == 8) {
        if (front->palette) {
            for (int k = 0; k < 256; ++k) {
                // Entry k fills bytes 3k to 3k + 2, so entry 2 lands in bytes 6, 7 and 8.
                palette[3 * k + 0] = front->palette->entries[k].red;
                palette[3 * k + 1] = front->palette->entries[k].green;
                palette[3 * k + 2] = front->palette->entries[k].blue;
            }
        } else {
            win32_system_palette_entries(0, 256, palette);
        }
        frame.palette = palette;
    } else {
        frame.red_mask = desc.format.red_mask;
        frame.green_mask = desc.format.green_mask;
        frame.blue_mask = desc.format.blue_mask;
    }
    win32_state().host->present(frame);
    ++display.presents;
}
