// Installation of the world's hooks in the frame, and of the front end's
// services in the raster back end.
#include "graphics/render/frame_hooks.h"

#include "graphics/render/front_end.h"
#include "graphics/render/lights.h"

frame_hooks render_frame_hooks;

void render_set_light_selector(room_light_selector selector) { render_frame_hooks.light_selector = selector; }

void render_set_drawn_room_hooks(drawn_rooms_clear clear, drawn_room_add add)
{
    render_frame_hooks.drawn_clear = clear;
    render_frame_hooks.drawn_add = add;
}

void render_set_camera_room_query(camera_room_query query) { render_frame_hooks.camera_room = query; }

void render_install_raster_hooks()
{
    raster_front_end = {.polygon_lights_setup = polygon_lights_setup,
                        .block_shade = block_shade,
                        .screen_to_eye = screen_to_eye};
}
