// lights_select_for_room: the light list cleared and filled for one room.
#include "world/draw/room_lights.h"

#include "graphics/render/lights.h"
#include "graphics/render/render_state.h"
#include "world/classes/light.h"

void lights_select_for_room(room* r)
{
    light_list_clear();
    if (render.default_light)
        light_list_add(render.default_light);
    lights_add_for_room(r);
}
