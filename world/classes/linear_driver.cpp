// LINEAR_DRIVER: a one-dimensional position moved by impulses, forces
// and friction received by message, within a range and a speed limit.
#include <cmath>

#include "core/keywords.h"
#include "core/oat.h"
#include "world/actions/message.h"
#include "world/classes/factory.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/placement.h"

namespace {

// Below this speed friction does not act.
constexpr float FRICTION_REST = 0.0001f;

// Messages add to the two accumulators and the next tick spends them. position is the driven value
// along one dimension; world_position is the object's place in the level, which the motion does
// not change.
struct linear_driver {
    object_base base;
    float position;
    float velocity;
    float impulse_accum;
    float force_accum;
    float mass;
    float range_low;
    float range_high;
    float max_speed;
    float friction;
    vec3 world_position;
};

linear_driver* as_driver(object_base* o) { return reinterpret_cast<linear_driver*>(o); }

// The position moves by the velocity held at the start of the tick, so an impulse changes the
// speed at once but the position only from the next tick on.
void driver_tick(object_base* self, float dt)
{
    linear_driver* d = as_driver(self);
    const float u = d->velocity;
    const float w = u + d->impulse_accum;
    d->position += u * dt;
    float friction = 0.0f;
    // Acts against the motion. Multiplied by the mass here and divided by it below, it slows heavy
    // and light drivers alike.
    if (std::fabs(w) > FRICTION_REST)
        friction = (w > 0 ? -1.0f : 1.0f) * d->friction * d->mass;
    // With a mass of 100, a force of 200 over 0.5 seconds adds 1 to the speed.
    const float pushed = w + dt * d->force_accum / d->mass;
    float v = pushed + dt * friction / d->mass;
    // Friction stops a body; it never drives it back the other way.
    if ((pushed > 0.0f && v < 0.0f) || (pushed < 0.0f && v > 0.0f))
        v = 0.0f;
    d->velocity = v;
    // Each push counts for one tick, so a lasting force has to be sent again for every tick.
    d->impulse_accum = d->force_accum = 0.0f;
    // An end of the range stops the driver dead, without a rebound.
    if (d->position < d->range_low) {
        d->position = d->range_low;
        d->velocity = 0.0f;
    } else if (d->position > d->range_high) {
        d->position = d->range_high;
        d->velocity = 0.0f;
    }
    if (d->velocity > d->max_speed)
        d->velocity = d->max_speed;
    else if (d->velocity < -d->max_speed)
        d->velocity = -d->max_speed;
    object_move(self, d->world_position);
}

void driver_message(object_base* self, const object_message* message)
{
    if (message->kind != TARGET_DRIVER)
        return;
    linear_driver* d = as_driver(self);
    enum_lookup_field(Driver_Message_Type, message->params, "CONTENTS", "Driver_Message_Type");
    // Adds up, so several messages between two ticks act together; a missing field counts as 0.
    d->impulse_accum += oat_get_real(message->params, "IMPULSE", 0.0f);
    d->force_accum += oat_get_real(message->params, "FORCE", 0.0f);
}

const object_ops driver_ops = {
    .tick = driver_tick,
    .message = driver_message,
};

}  // namespace

object_base* linear_driver_create(const object_placement* placement, oat_scope* scope)
{
    auto* d = static_cast<linear_driver*>(object_alloc_record(sizeof(linear_driver)));
    object_base_init(&d->base, scope, &driver_ops);
    d->position = oat_get_real(scope, "POSITION", 0.0f);
    d->velocity = oat_get_real(scope, "VELOCITY", 0.0f);
    d->mass = oat_get_real(scope, "MASS", 100.0f);
    d->range_low = oat_get_real(scope, "RANGE_LOW", -1e37f);
    d->range_high = oat_get_real(scope, "RANGE_HIGH", 1e37f);
    d->max_speed = oat_get_real(scope, "MAX_VELOCITY", 1e37f);
    d->friction = oat_get_real(scope, "FRICTION", 0.0f);
    d->world_position = placement->position;
    object_place(&d->base, d->world_position);
    return &d->base;
}
