// What both back ends share: keeping the last frame and text screen.
#include "platform/host/host.h"

host_backend::~host_backend() = default;

void host_backend::present(const host_frame& frame) { host_frame_to_rgb(frame, last_frame_); }

void host_backend::present_text(const host_text_screen& screen) { last_text_ = screen; }

bool host_backend::save_png(const std::string& path) const
{
    if (last_frame_.width == 0)
        return false;
    return host_write_png(path, last_frame_);
}
