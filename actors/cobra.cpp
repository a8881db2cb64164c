// The cobra: spring to home, turn towards the player, sway, strike.
#include "actors/cobra.h"

#include <cmath>

#include "actors/creature_anim.h"
#include "actors/creature_turn.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/maths.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/physics/phys_object.h"

namespace {

}  // namespace

// Builds a snake's record from its attributes and steps it each tick. A tick pulls the body back
// to its home, turns an inner yaw towards the player or the default, writes that yaw plus a sway
// to the orientation, and finally turns a strike key frame into damage. What depends on the body
// is set up on the first tick, because creation has no body yet.
controller* cobra_create(oat_scope* scope)
{
    auto* c = static_cast<cobra*>(mem_calloc(1, sizeof(cobra)));
    c->base.tick = cobra_tick;
    c->default_yaw = oat_get_real(scope, "DEFAULT_TARGET_YAW", 0);
    float activate = oat_get_real(scope, "ACTIVATE_DISTANCE", 2.0f);
    c->activate_dist_sq = activate * activate;
    float attack = oat_get_real(scope, "ATTACK_DISTANCE", 2.0f);
    c->attack_dist_sq = attack * attack;
    c->yaw_speed = oat_get_real(scope, "YAW_CHANGE_SPEED", 0.5236f);
    c->sway_mag = oat_get_real(scope, "YAW_VARY_MAG", 8.0f) * DEGREE;
    c->sway_speed = oat_get_real(scope, "YAW_VARY_SPEED", 90.0f) * DEGREE;
    c->first_tick = 1;
    return &c->base;
}

void cobra_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* c = reinterpret_cast<cobra*>(self);
    if (c->first_tick) {
        c->first_tick = 0;
        c->turning = 1;
        c->body = body;
        c->sway_phase = 0;
        c->yaw = c->target_yaw = c->default_yaw;
        // Home is wherever the body stands at its first tick.
        c->home = body->position;
    }
    *out = controller_output{};
    // The pull starts beyond about 0.45 units (0.2 squared) and scales with mass: 0.5 units off in
    // x gives a force of 100 times the mass. Height counts in the test but not in the force.
    vec3 d = vsub(c->home, body->position);
    if (vlength_sq(d) > 0.2f)
        out->force = vscale({d.x, 0, d.z}, body->mass * 200.0f);

    orient_frame* o = body->orient;
    const phys_object* player = world_player_phys();
    // Without a player the huge distance is meant to select the default yaw, which keeps the
    // branch that dereferences player from running.
    float player_dist_sq = player ? vlength_sq(vsub(player->position, body->position)) : 1e37f;
    if (!o)
        return;
    if (player_dist_sq > c->activate_dist_sq) {
        c->target_yaw = c->default_yaw;
    } else {
        vec3 to_player = vsub(player->position, body->position);
        to_player.y = 0;
        // orient_yaw_to is relative to the current orientation, so the current yaw is added to get
        // an absolute angle.
        c->target_yaw = o->yaw.value + orient_yaw_to(o, to_player);
    }

    c->target_yaw = fmod_positive(c->target_yaw, TWO_PI);
    float step = std::fmin(c->yaw_speed * dt, std::fabs(c->yaw - c->target_yaw));
    // The sign follows the shorter way round: from 0.1 to 6.2 it is 6.1 - 6.283 = -0.18, so the
    // yaw decreases through zero.
    c->yaw += shortest_turn(c->yaw, c->target_yaw) >= 0 ? step : -step;
    c->yaw = fmod_positive(c->yaw, TWO_PI);
    o->yaw.value = c->yaw;

    // The sway goes to the orientation alone and not to c->yaw, so it does not build up from tick
    // to tick.
    o->yaw.value += std::sin(c->sway_phase) * c->sway_mag;
    c->sway_phase = fmod_positive(c->sway_phase + dt * c->sway_speed, TWO_PI);

    if (creature_mode() == COBRA_STRIKE_MODE) {
        // The mode is cleared even when the player is out of reach, so one key frame bites at most
        // once.
        creature_set_mode(0);
        if (player_dist_sq <= c->attack_dist_sq)
            level_state.live.health -= COBRA_BITE;
    }
}
