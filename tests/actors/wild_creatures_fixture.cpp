/*
 * Builds creatures, zones and controllers from short attribute texts and drives a controller by
 * hand, one tick at a time. Each tick lends the controller the creature's physics body and makes
 * the creature the world's current object; messages that reach the creature are collected in its
 * sent list for the test to read. Controllers and creatures are recorded as they are made, and
 * teardown frees them before the base class cleans up.
 */
#include "tests/actors/wild_creatures_fixture.h"

#include <algorithm>

#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"
#include "world/actions/message.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/phys_object.h"
#include "world/physics/physics.h"
#include "world/world.h"

namespace {

// The cast holds because base is the first member of creature_actor.
body* creature_get_body(object_base* self)
{
    auto* a = reinterpret_cast<creature_actor*>(self);
    return &a->shape;
}

void creature_message(object_base* self, const object_message* message)
{
    auto* a = reinterpret_cast<creature_actor*>(self);
    // The text is copied into a string, so it outlives the message. A message without CONTENTS is
    // still recorded, as an empty entry.
    a->sent.emplace_back(oat_get_string(message->params, "CONTENTS", ""));
}

void creature_tick(object_base*, float) {}

// tick, draw, get_phys, get_body, find_contacts, touched,
// interact_with_player, receive, enabled_changed, for_each_child, message,
// active_changed.
const object_ops creature_ops = {
    .tick = creature_tick,
    .get_body = creature_get_body,
    .message = creature_message,
};

}  // namespace

void wild_creatures::TearDown()
{
    // release removes the controller from the vector, which ends the loop. Controllers go first,
    // while the creatures they drove still exist.
    while (!controllers_.empty())
        release(controllers_.back());
    for (creature_actor* a : creatures_) {
        phys_free(&a->phys);
        delete a;
    }
    world.current_object = nullptr;
    actors_test::TearDown();
}

object_base* wild_creatures::box_zone(const std::string& id, const std::string& box)
{
    object_placement placement;
    parse_object_string(&placement, "OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1");
    oat_scope* scope = scope_from_lines("OBJECT_TYPE ACTION_ZONE\nID " + id + "\nZONE " + box);
    object_base* zone = object_create_by_type(&placement, scope);
    scope_release(scope);
    zone->owning_list = &world.objects;
    // The zone is linked into the world's list and not recorded here, so this class does not free
    // it.
    list_push(&world.objects, zone);
    return zone;
}

creature_actor* wild_creatures::make_creature(vec3 position, bool with_anims)
{
    auto* a = new creature_actor{};
    oat_scope empty;
    oat_init(&empty);
    object_base_init(&a->base, &empty, &creature_ops);
    oat_free(&empty);
    orient_reset(&a->orient);
    phys_params params{};
    params.mass = 2;
    params.radius = 0.25f;
    params.flags = GRAVITY_AFFECTED | COLLIDE_WITH_ENV;
    params.gravity_accel_factor = 1;
    shape_init_sphere(&params.shape, {0, 0, 0}, 0.25f);
    phys_init(&a->phys, position, {0, 0, 0}, &a->orient, &params);
    a->phys.room = room_;
    a->base.position = position;
    // The list always exists in the actor; a null pointer here only hides it from the controller.
    a->shape.anims = with_anims ? &a->anims : nullptr;
    creatures_.push_back(a);
    return a;
}

controller* wild_creatures::make(const std::string& lines)
{
    oat_scope* scope = scope_from_lines(lines);
    controller* c = controller_create(scope);
    scope_release(scope);
    controllers_.push_back(c);
    return c;
}

controller_output wild_creatures::tick(controller* c, creature_actor* a, float dt)
{
    // Starts zeroed, so fields the controller leaves alone read as zero. The output is returned
    // and not applied to the body, so an impulse does not move the creature.
    controller_output out{};
    world.current_object = &a->base;
    c->tick(c, &out, &a->phys, dt);
    world.current_object = nullptr;
    return out;
}

void wild_creatures::release(controller* c)
{
    auto it = std::find(controllers_.begin(), controllers_.end(), c);
    // A controller not in the vector is ignored, so one already released is not freed twice.
    if (it == controllers_.end())
        return;
    controllers_.erase(it);
    if (c->destroy)
        c->destroy(c);
    // destroy is optional and must leave the record itself alone, since it is freed here.
    mem_free(c);
}

void wild_creatures::send_controller(controller* c, const std::string& record)
{
    oat_scope* scope = scope_from_lines(record);
    object_message message;
    message_init(&message, TARGET_CONTROLLER, scope);
    scope_release(scope);
    c->message(c, &message);
    // The message lives only for this call, so the controller must not keep a pointer to it.
    message_free(&message);
}

void touch(phys_object* body, vec3 face_normal)
{
    // Replaces earlier contacts instead of adding to them: a second call still leaves one.
    body->contacts.count = 1;
    body->contacts.contacts[0] = contact{};
    body->contacts.contacts[0].normal = face_normal;
    body->contacts.contacts[0].face_normal = face_normal;
    body->contacts.contacts[0].active = 1;
}

void untouch(phys_object* body) { body->contacts.count = 0; }
