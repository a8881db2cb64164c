// The hooks the world installs in the frame (see frame.h), kept apart from
// the frame itself so that installing them links nothing of the renderer.
#pragma once

#include "graphics/render/frame.h"

struct frame_hooks {
    room_light_selector light_selector = nullptr;
    drawn_rooms_clear drawn_clear = nullptr;
    drawn_room_add drawn_add = nullptr;
    camera_room_query camera_room = nullptr;
};

extern frame_hooks render_frame_hooks;

// The camera's room through the hook; null when none is installed.
inline portal_room* render_camera_room()
{
    return render_frame_hooks.camera_room ? render_frame_hooks.camera_room() : nullptr;
}
