// The listener of positional sounds: the player, and the sideways axis of
// its facing frame, which decides the pan.
#include "world/sound/sound_manager.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"
#include "world/physics/phys_object.h"

bool audio_listener(vec3& position, vec3& side)
{
    const phys_object* body = world_player_phys();
    if (!body)
        return false;
    position = body->position;
    side = {1, 0, 0};
    if (body->orient)
        orient_get_axes(nullptr, nullptr, &side, body->orient, 0);
    return true;
}
