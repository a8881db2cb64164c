// Installation of the world's hooks in the frame.
#include "graphics/render/frame_hooks.h"

frame_hooks render_frame_hooks;

void render_set_light_selector(room_light_selector selector)
{
    render_frame_hooks.light_selector = selector;
}

void render_set_drawn_room_hooks(drawn_rooms_clear clear, drawn_room_add add)
{
    render_frame_hooks.drawn_clear = clear;
    render_frame_hooks.drawn_add = add;
}
