// Messages every object understands, death, damage, destruction and the
// kills the level counts.
#include "core/keywords.h"
#include "core/oat.h"
#include "world/level_state.h"
#include "world/actions/action.h"
#include "world/actions/message.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/game_hooks.h"
#include "world/world.h"

// Takes objects from an incoming message through damage and death to removal. Messages not aimed
// at TARGET_OBJECT go to the class's own operation; the rest become calls here. Dying and removal
// are separate steps: object_die only marks the object and starts its end, while object_destroy
// releases it. Both object_destroy and the count at the level's end go through count_kill, which
// clears is_enemy so that no enemy is counted twice.
void object_handle_message(object_base* object, const object_message* message)
{
    if (message->kind != TARGET_OBJECT) {
        if (object->ops->message)
            object->ops->message(object, message);
        return;
    }
    oat_scope* params = message->params;
    switch (enum_lookup_field(Object_Message_Type, params, "CONTENTS", "Object_Message_Type")) {
    case OBJECT_ENABLE: object_set_enabled(object, 1); break;
    case OBJECT_DISABLE: object_set_enabled(object, 0); break;
    case OBJECT_DIE: object_die(object); break;
    case OBJECT_SET_LIFETIME: object->lifetime = oat_need_real(params, "LIFETIME"); break;
    case OBJECT_HARM: object_harm(object, oat_need_real(params, "DAMAGE")); break;
    }
}

void object_die(object_base* object)
{
    object_note_death(object);
    // With DIE_ACTIONS present the lifetime is left alone, so nothing here ends the object unless
    // those actions lead to it.
    if (object->die_actions)
        action_list_fire(object->die_actions);
    else
        object->lifetime = 0.001f;
}

void object_note_death(object_base* object) { object->has_died = 1; }

void object_harm(object_base* object, float damage)
{
    // The player's damage comes off the live level health, without a lower limit here, and its
    // object_health stays unchanged.
    if (world.current_player && object == player_as_object(world.current_player)) {
        level_state.live.health -= damage;
    } else if (object->object_health != -1.0f) {
        object->object_health -= damage;
        // Health 2 with damage 3 gives -1, which would read as "cannot be harmed"; raising it to 0
        // prevents that and leaves the exact 0 that objects_count_dead_enemies looks for.
        if (object->object_health < 0)
            object->object_health = 0;
    }
    if (object->damaged_actions)
        action_list_fire(object->damaged_actions);
}

namespace {

// An enemy's kill counts once: at its removal, or at the level's end.
void count_kill(object_base* object)
{
    if (object->is_enemy)
        level_state.live.enemies_killed += 1;
    object->is_enemy = 0;
}

}  // namespace

void object_destroy(object_base* object)
{
    count_kill(object);
    if (object->death_actions)
        action_list_fire(object->death_actions);
    // The active lists drop their pointers while the record still exists. DEATH_ACTIONS had to
    // fire earlier, because destroy frees that list.
    active_list_remove(object);
    object->destroy(object);
    object_free_record(object);
}

void objects_count_dead_enemies()
{
    for (list_node* node = world.objects; node; node = node->next) {
        auto* object = static_cast<object_base*>(node->data);
        // Health at exactly 0: harmed to death, its death not yet ticked.
        if (object->has_died || object->object_health == 0.0f)
            count_kill(object);
    }
}
