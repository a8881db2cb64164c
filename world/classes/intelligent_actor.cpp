// INTELLIGENT_ACTOR.
#include "world/classes/intelligent_actor.h"

#include "core/keywords.h"
#include "core/memory.h"
#include "core/oat.h"
#include "world/actions/message.h"
#include "world/classes/pickup.h"
#include "world/game_hooks.h"
#include "world/objects/activation.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/physics/shape.h"
#include "world/world.h"

namespace {

// Carries a visible body on a physical one that a controller drives, and plugs into the object
// system through actor_ops. actor_init builds the controller, orientation, physics, optional
// pickup and body in turn. A tick steps the physics and then moves the object to the position
// reached, while the body is updated in either the tick or the draw, as its BODY_TICKED_MOVER flag
// says. Messages go by their kind to the body, its animations, the controller or the position. The
// casts between object_base and the actor hold because base is the first member.
intelligent_actor* as_actor(object_base* object) { return reinterpret_cast<intelligent_actor*>(object); }

// Worked out afresh on each call from the physics position and the orientation frame, so a call
// after phys_step sees the new place.
mat34 actor_matrix(const intelligent_actor* actor)
{
    mat34 m;
    orient_to_matrix(&m, actor->mover.phys.position, &actor->orientation);
    return m;
}

void tick_op(object_base* self, float dt) { actor_tick(as_actor(self), dt); }
void draw_op(object_base* self) { actor_draw(as_actor(self)); }
phys_object* get_phys_op(object_base* self) { return &as_actor(self)->mover.phys; }
body* get_body_op(object_base* self) { return &as_actor(self)->bdy; }

void find_contacts_op(object_base* self, contact_list* contacts, phys_object* mover, int world_pass)
{
    body_find_contacts(&as_actor(self)->bdy, contacts, mover, world_pass);
}

void* interact_op(object_base* self, phys_object* player_phys, player_object*)
{
    return actor_interact(as_actor(self), player_phys);
}

void for_each_child_op(object_base* self, object_child_fn fn, void* data)
{
    body_for_each_subobject(&as_actor(self)->bdy, fn, data);
}

void message_op(object_base* self, const object_message* message) { actor_message(as_actor(self), message); }

const object_ops actor_ops = {
    .tick = tick_op,
    .draw = draw_op,
    .get_phys = get_phys_op,
    .get_body = get_body_op,
    .find_contacts = find_contacts_op,
    .interact_with_player = interact_op,
    .for_each_child = for_each_child_op,
    .message = message_op,
};

}  // namespace

void actor_init(intelligent_actor* actor, const object_placement* placement, const char* model_name,
                oat_scope* scope)
{
    object_base_init(&actor->base, scope, &actor_ops);
    actor->base.destroy = actor_free;
    object_read_frame_tick(&actor->base, scope);
    actor->ctrl = world_game.controller_create(scope);
    orient_init(&actor->orientation, placement, scope);
    phys_params params;
    phys_params_read(&params, scope);
    phys_init(&actor->mover.phys, placement->position, placement->velocity, &actor->orientation, &params);
    // A second pointer to the same controller, not a second owner: actor_free destroys it once,
    // through ctrl, and clears both.
    actor->mover.ctrl = actor->ctrl;
    actor->pickup = pickup_read(&actor->base, scope);
    // Has to follow orient_init and phys_init, as actor_matrix reads the orientation and the
    // position they set.
    body_init(&actor->bdy, model_name, scope, placement->scale, actor_matrix(actor));
    object_place(&actor->base, actor->mover.phys.position);
}

void actor_tick(intelligent_actor* actor, float dt)
{
    phys_step(&actor->mover, dt);
    // The draw tests the same flag the other way round, so one of the two updates the body and its
    // time is not advanced twice. Here the step is the tick's dt, there the frame's.
    if (actor->bdy.flags & BODY_TICKED_MOVER)
        body_update(&actor->bdy, dt, actor_matrix(actor));
    object_move(&actor->base, actor->mover.phys.position);
}

void actor_draw(intelligent_actor* actor)
{
    if (!(actor->bdy.flags & BODY_TICKED_MOVER))
        body_update(&actor->bdy, world.frame_dt, actor_matrix(actor));
    body_draw(&actor->bdy);
}

pickup_def* actor_interact(intelligent_actor* actor, phys_object* player_phys)
{
    if (!actor->pickup)
        return nullptr;
    // The caller gets the actor's own definition, not a copy; it lasts until actor_free.
    return shapes_intersect(nullptr, &actor->mover.phys.world_shape, &player_phys->world_shape, 0)
               ? actor->pickup
               : nullptr;
}

void actor_message(intelligent_actor* actor, const object_message* message)
{
    switch (message->kind) {
    case TARGET_BODY: body_handle_message(&actor->bdy, message); break;
    case TARGET_BODY_ANIM:
        // A body without animations drops the message.
        if (actor->bdy.anims)
            body_anim_handle_message(actor->bdy.anims, message);
        break;
    case TARGET_CONTROLLER:
        if (actor->ctrl && actor->ctrl->message)
            actor->ctrl->message(actor->ctrl, message);
        break;
    case TARGET_MOVABLE: {
        oat_scope* params = message->params;
        // Only the first value of Movable_Message_Type is acted on; others leave the actor where
        // it is.
        if (enum_lookup_field(Movable_Message_Type, params, "CONTENTS", "Movable_Message_Type") == 0) {
            phys_set_position(&actor->mover.phys, *oat_get_vector(params, "POSITION", nullptr));
            // Placed, not moved: the tick's object_move follows at most one
            // link per axis from the room it left, which a jump to a room
            // further away would never reach.
            object_place(&actor->base, actor->mover.phys.position);
        }
        break;
    }
    default: break;
    }
}

void actor_free(object_base* object)
{
    intelligent_actor* actor = as_actor(object);
    if (actor->ctrl) {
        // The destroy hook is optional and must leave the controller's record alone, as the
        // mem_free below releases it in either case.
        if (actor->ctrl->destroy)
            actor->ctrl->destroy(actor->ctrl);
        mem_free(actor->ctrl);
    }
    actor->ctrl = nullptr;
    actor->mover.ctrl = nullptr;
    body_free(&actor->bdy);
    phys_free(&actor->mover.phys);
    if (actor->pickup) {
        pickup_free(actor->pickup);
        mem_free(actor->pickup);
    }
    actor->pickup = nullptr;
    // Comes last, as the steps above still read the actor's fields.
    object_base_free(object);
}

object_base* intelligent_actor_create(const object_placement* placement, oat_scope* scope)
{
    auto* actor = static_cast<intelligent_actor*>(object_alloc_record(sizeof(intelligent_actor)));
    actor_init(actor, placement, oat_get_string(scope, "BODY", nullptr), scope);
    return &actor->base;
}
