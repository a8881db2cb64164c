// The hooks the world installs in the frame (see frame.h), kept apart from
// the frame itself so that installing them links nothing of the renderer.
#pragma once

#include "graphics/render/frame.h"

struct frame_hooks {
    room_light_selector light_selector;
    drawn_rooms_clear drawn_clear;
    drawn_room_add drawn_add;
};

extern frame_hooks render_frame_hooks;
