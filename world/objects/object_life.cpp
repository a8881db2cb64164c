// Messages every object understands, death, damage and destruction.
#include "core/keywords.h"
#include "core/oat.h"
#include "world/level_state.h"
#include "world/actions/action.h"
#include "world/actions/message.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/game_hooks.h"
#include "world/world.h"

void object_handle_message(object_base* object, const object_message* message)
{
    if (message->kind != TARGET_OBJECT) {
        if (object->ops->message)
            object->ops->message(object, message);
        return;
    }
    oat_scope* params = message->params;
    const char* contents = oat_get_string(params, "CONTENTS", nullptr);
    switch (enum_lookup(Object_Message_Type, contents, "Object_Message_Type")) {
    case OBJECT_ENABLE: object_set_enabled(object, 1); break;
    case OBJECT_DISABLE: object_set_enabled(object, 0); break;
    case OBJECT_DIE: object_die(object); break;
    case OBJECT_SET_LIFETIME: object->lifetime = oat_need_real(params, "LIFETIME"); break;
    case OBJECT_HARM: object_harm(object, oat_need_real(params, "DAMAGE")); break;
    }
}

void object_die(object_base* object)
{
    if (object->die_actions)
        action_list_fire(object->die_actions);
    else
        object->lifetime = 0.001f;
}

void object_harm(object_base* object, float damage)
{
    if (world.current_player && object == player_as_object(world.current_player)) {
        level_state.live.health -= damage;
    } else if (object->object_health != -1.0f) {
        object->object_health -= damage;
        if (object->object_health < 0)
            object->object_health = 0;
    }
    if (object->damaged_actions)
        action_list_fire(object->damaged_actions);
}

void object_destroy(object_base* object)
{
    if (object->is_enemy)
        level_state.live.enemies_killed += 1;
    if (object->death_actions)
        action_list_fire(object->death_actions);
    active_list_remove(object);
    object->destroy(object);
    object_free_record(object);
}
