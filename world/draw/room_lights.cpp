#include "world/draw/room_lights.h"

#include "graphics/render/frame.h"
#include "graphics/render/lights.h"

void (*world_room_lights)(room* r) = nullptr;

void lights_select_for_room(room* r)
{
    light_list_clear();
    if (render_default_light)
        light_list_add(render_default_light);
    if (world_room_lights)
        world_room_lights(r);
}
