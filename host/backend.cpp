// What both back ends share: keeping the last frame and text screen; no
// message boxes unless the back end shows them.
#include <algorithm>

#include "host/host.h"

// Keeps its own copy of each presented frame, so the image can be read or saved after the caller's
// buffers have changed. present stores the raw pixels and marks the RGB image stale; last_frame
// converts on demand, and save_png goes through it.
host_backend::~host_backend() = default;

void host_backend::present(const host_frame& frame)
{
    kept_frame_ = frame;
    kept_pixels_.clear();
    if (frame.pixels && frame.width > 0 && frame.height > 0) {
        const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * (frame.bits_per_pixel == 8 ? 1 : 2);
        // The last row counts only its pixels, as the source may end there: 320x200 in 8 bits with
        // a pitch of 384 takes 384 x 199 + 320 = 76736 bytes.
        const std::size_t bytes = static_cast<std::size_t>(frame.pitch) * (frame.height - 1) + row_bytes;
        kept_pixels_.assign(frame.pixels, frame.pixels + bytes);
        kept_frame_.pixels = kept_pixels_.data();
    } else {
        kept_frame_.pixels = nullptr;
    }
    if (frame.palette) {
        std::copy(frame.palette, frame.palette + kept_palette_.size(), kept_palette_.begin());
        kept_frame_.palette = kept_palette_.data();
    }
    converted_ = false;
}

const host_rgb_image& host_backend::last_frame() const
{
    // Converted once per presented frame, however often it is asked for.
    if (!converted_) {
        host_frame_to_rgb(kept_frame_, last_frame_);
        converted_ = true;
    }
    return last_frame_;
}

void host_backend::present_text(const host_text_screen& screen) { last_text_ = screen; }

bool host_backend::message_box(const std::string&, const std::string&) { return false; }

bool host_backend::save_png(const std::string& path) const
{
    if (last_frame().width == 0)
        return false;
    return host_write_png(path, last_frame());
}
