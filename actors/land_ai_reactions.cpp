// How a land creature reacts to the hero's blows and threats: the stun of
// a hit, death, a quick escape from a kick, a sideways dodge and a longer
// retreat when it is losing.
#include "actors/actors_state.h"
#include "actors/land_ai.h"

#include <algorithm>
#include <cmath>

#include "actors/player.h"
#include "core/exit.h"
#include "core/random.h"
#include "core/maths.h"
#include "world/objects/object.h"
#include "world/physics/physics.h"
#include "world/world.h"

namespace {

// Shared by a stun that ran its course and a hit too weak to stun, so both resume the same state.
int after_stun(landai_controller* c) { return landai_go(c, c->p.mboss_mode ? ENTER_MBOSS : ENTER_LURKING); }

// Runs or walks at the gait's top speed with one of two animations, picked
// at random (the first on a non-zero draw).
void take_gait(landai_controller* c, landai_gait_request gait, int kind_drawn, int kind_otherwise)
{
    const int kind = random_int(2) != 0 ? kind_drawn : kind_otherwise;
    // The full speed is set at once because callers scale c->speed into a velocity right after
    // this call.
    c->speed = gait == GAIT_RUN ? c->p.run_max_velocity : c->p.walk_max_velocity;
    c->gait_request = gait;
    landai_play_kind(c, kind);
}

// Ends a stun by popping straight into a gait or by standing still. A hit that matched no stun
// also ends here, unless the creature was walking or running.
int end_stun(landai_controller* c, phys_object* p)
{
    // A hit flagged while the stun was playing is dropped here, otherwise the next state would see
    // it and start another stun at once.
    c->hit_pending = 0;
    if (c->p.pop_to_walk) {
        if (c->dist_to_vurda >= 4.0f && has_messages(c->anims[ANIM_RUN0]))
            take_gait(c, GAIT_RUN, ANIM_RUN0, ANIM_RUN2);
        else
            take_gait(c, GAIT_WALK, ANIM_WALK0, ANIM_WALK1);
        // The velocity is written directly so the body already moves when the gait animation
        // starts. Yaw 0 faces -Z: a speed of 4 gives x 0 and z -1.8. The vertical part is left as
        // it was.
        p->velocity.x = 0.45f * c->speed * std::sin(c->yaw);
        p->velocity.z = -0.45f * c->speed * std::cos(c->yaw);
    } else {
        landai_stop_now(c);
    }
    return after_stun(c);
}

// Starts the run of an escape along the heading just taken.
void escape_run(landai_controller* c, phys_object* p)
{
    if (has_messages(c->anims[ANIM_RUN0]))
        take_gait(c, GAIT_RUN, ANIM_RUN2, ANIM_RUN0);
    else
        take_gait(c, GAIT_WALK, ANIM_WALK2, ANIM_WALK0);
    // A hero within 0.7 units doubles the burst: a gait speed of 4 is scaled to 12 instead of 6.
    // Only the velocity is boosted, c->speed stays at 4.
    const float boost = c->dist_to_vurda > 0.7f ? 1.5f : 3.0f;
    const vec3 v = vscale(landai_facing(c->yaw), boost * c->speed);
    p->velocity.x = v.x;
    p->velocity.z = v.z;
}

// Taken when an escape is over, gets stuck or finds no way out. The exits for a hit or a fall
// bypass it and leave evade_timer alone. A draw of 0.5 sets the timer to 0.375.
int end_escape(landai_controller* c)
{
    c->evade_timer = 0.3f + 0.15f * landai_random();
    return landai_go(c, ENTER_LURKING);
}

// Each state change out of dodge_state passes through here, so both timers are rearmed even when
// the dodge was refused before the jump.
int dodge_exit(landai_controller* c, int entry)
{
    const landai_params& pr = c->p;
    // A linear pick between the two limits: with 2 and 6, a draw of 0.5 gives 4.
    c->random_dodge_timer =
        pr.random_dodge_time_lo + landai_random() * (pr.random_dodge_time_hi - pr.random_dodge_time_lo);
    c->dodge_timer = 0.8f + 0.2f * landai_random();
    return landai_go(c, entry);
}

// Picks the side of a dodge; false when the dodge is off.
bool choose_dodge_side(landai_controller* c, const phys_object* p)
{
    const landai_params& pr = c->p;
    const float reach = pr.dodge_min_forward_dist;
    // The angle is still positive on entry, so left means yaw + dodge_angle and right means yaw -
    // dodge_angle. Probing half a unit past reach lets an open side measure more than reach.
    const float left =
        landai_free_distance(c, c->cell, fmod_positive(c->yaw + c->dodge_angle, TWO_PI), reach + 0.5f);
    const float right =
        landai_free_distance(c, c->cell, fmod_positive(c->yaw - c->dodge_angle, TWO_PI), reach + 0.5f);
    const vec3 hero = landai_hero()->position;
    auto leads_away = [&](float angle) {
        // Compares the hero's distance to a point 3.5 units along the dodge with the present
        // distance; a farther point means the dodge opens the gap.
        const vec3 point = vadd(p->position, vscale(landai_facing(c->yaw + angle), 3.5f));
        return landai_dist(point, hero) > c->dist_to_vurda;
    };
    if (left <= reach && right <= reach)
        return false;
    // With both sides open, a provoked dodge replaces the drawn angle with plus or minus 1 radian.
    // An unprovoked one keeps its size and flips to the other side if the first would lead away
    // from the hero.
    if (left >= reach && right >= reach) {
        if (c->dodge_provoked)
            c->dodge_angle = random_int(2) == 0 ? -1.0f : 1.0f;
        else if (leads_away(c->dodge_angle))
            c->dodge_angle = -c->dodge_angle;
        return true;
    }
    if (left < reach)
        c->dodge_angle = -c->dodge_angle;
    // With a single open side there is no choice left, so an unprovoked dodge is given up when
    // that side leads away from the hero, while a provoked one is taken anyway.
    return c->dodge_provoked || !leads_away(c->dodge_angle);
}

// The in-air bookkeeping of a dodge that teaches the jump's strength.
void dodge_landing_clock(landai_controller* c, bool grounded, float dt)
{
    // The clock runs only on the ground and only after the creature has been airborne: -999 means
    // it has not left the ground yet, and the 1e36 bound screens out the LANDAI_FAR marker of a
    // lesson already taken.
    if (!grounded || c->dodge_air < 0 || c->dodge_air >= 1e36f)
        return;
    c->dodge_air += dt;
    if (c->dodge_air >= 0.05f) {
        // Touching down for 0.05 seconds before the animation is done means the jump was too
        // short, so the next one gets more: 4.0 becomes 4.15, up to 6.
        c->p.dodge_up_impulse = std::min(c->p.dodge_up_impulse + 0.15f, 6.0f);
        // Marks the lesson as taken, so one dodge changes the impulse at most once.
        c->dodge_air = -LANDAI_FAR;
    }
}

}  // namespace

// Applies the damage once on entry, then plays a stun picked at random from those the damage is
// strong enough for. After that it waits for the animation mode: 43 lets the creature turn to the
// hero, 44 ends the stun, and other modes just wait.
int hit_state(landai_controller* c, controller_output*, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (landai_entering(c, ENTER_HIT)) {
        c->hit_pending = 0;
        c->lurk_timer = 0;
        c->punch_delay_timer = 0;
        // Invulnerability spares only the health; the hit is still counted below and can still
        // stun.
        if (!c->invulnerable) {
            c->health -= c->hit_damage;
            if (c->health <= 0)
                return landai_go(c, ENTER_DIE);
        }
        c->recent_hits += 1;
        int candidates[MAX_STUNS];
        int count = 0;
        // Collects each stun whose threshold the damage reaches: with thresholds 5, 10 and 20, a
        // damage of 12 leaves the first two. The array holds MAX_STUNS entries, so stun_count must
        // not exceed that.
        for (int i = 0; i < c->stun_count; ++i)
            if (c->stuns[i].damage_threshold <= c->hit_damage)
                candidates[count++] = i;
        if (count == 0) {
            // A moving creature shrugs off such a weak hit and keeps its gait and velocity, which
            // end_stun would replace.
            if (landai_is_walking(c) || landai_is_running(c))
                return after_stun(c);
            return end_stun(c, p);
        }
        // The mode is cleared before the messages go out, so a 43 or 44 left by an earlier
        // animation is not taken for this stun's.
        landai_set_mode(0);
        landai_stop_anim(c);
        Send_Message_List(c, &c->stuns[candidates[random_int(count)]].anim_messages);
        return 0;
    }
    const int m = landai_mode();
    if (m == 43) {
        if (c->dist_to_vurda <= pr.stun_turn_in_place_dist)
            landai_turn_to_hero(c, dt,
                                c->dist_to_vurda > pr.attack_yaw_velocity_dist ? pr.yaw_velocity
                                                                               : pr.attack_yaw_velocity);
        return 0;
    }
    if (m != 44)
        return 0;
    return end_stun(c, p);
}

// Does its work once on entry and never leaves the state by itself. Without a death animation it
// falls back to ANIM_WALK0, and without that it plays nothing.
int die_state(landai_controller* c, controller_output*, phys_object*, float)
{
    if (!landai_entering(c, ENTER_DIE))
        return 0;
    if (has_messages(c->anims[ANIM_DEATH]))
        landai_play_kind(c, ANIM_DEATH);
    else if (has_messages(c->anims[ANIM_WALK0]))
        landai_play_kind(c, ANIM_WALK0);
    // The object to kill is taken from the world, not from the arguments, so the dying creature
    // must be the current object when this state runs.
    if (world.current_object)
        object_die(world.current_object);
    return 0;
}

// Rates a flight from p to q by how far it keeps from the hero h; higher is better. From (0, 0) to
// (4, 0) in x and z, a hero at (-2, 0) is behind and scores his distance to q, 6; one at (2, 1) is
// beside the path and scores 1; one at (5, 0) gives -1.
float landai_flee_score(const vec3& p, const vec3& q, const vec3& h)
{
    const float ex = q.x - p.x;
    const float ez = q.z - p.z;
    const float len2 = ex * ex + ez * ez;
    // t is the hero's place along the path, 0 at p and 1 at q. A path of no length counts as 0 to
    // avoid the division.
    const float t = len2 > 0 ? ((h.x - p.x) * ex + (h.z - p.z) * ez) / len2 : 0;
    if (t < 0)
        return landai_dist(q, h);
    if (t > 1)
        return -1;  // rejected: the hero lies beyond the point
    return std::sqrt(landai_segment_dist2(p, q, h));
}

// On entry picks the best of 16 random headings, turns to it in a few steps if needed and then
// runs that one leg. The leg ends by distance, by drifting off its line, by getting stuck, or one
// second after the hero's attack leaves phase 1.
int escape_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    // The fall is tested before the hit; a pending hit stays flagged and falling_state acts on it.
    if (!c->on_ground)
        return landai_go(c, ENTER_FALLING);
    if (c->hit_pending) {
        landai_stop_now(c);
        return landai_go(c, ENTER_HIT);
    }
    if (landai_entering(c, ENTER_ESCAPE)) {
        landai_map_locate(c);
        if (!c->area)
            return end_escape(c);
        const vec3 hero = landai_hero()->position;
        float best = -1;
        float best_heading = 0;
        vec3 best_point{};
        for (int i = 0; i < 16; ++i) {
            const float h = fmod_positive(c->yaw + TWO_PI * landai_random(), TWO_PI);
            const float reach = c->own_radius + 3 + 2 * landai_random();
            const float free = landai_free_distance(c, c->cell, h, reach);
            // A heading with less than 0.35 units of free way is no escape. For the others the
            // point is set at the free distance, so it is not beyond the obstacle.
            if (free < 0.35f)
                continue;
            const vec3 q = vadd(p->position, vscale(landai_facing(h), free));
            const float score = landai_flee_score(p->position, q, hero);
            if (score >= 0 && score >= best) {
                best = score;
                best_heading = h;
                best_point = q;
            }
        }
        // best is still -1 when no heading qualified, so this covers that case as well as a best
        // path that passes within half a unit of the hero.
        if (best < 0.5f)
            return end_escape(c);
        c->flee_start = p->position;
        c->flee_point = best_point;
        c->target = best_point;
        c->flee_length = landai_dist(best_point, p->position);
        c->escape_clock = 0;
        c->target_yaw = best_heading;
        landai_halt_impulse(out, p);
        float gap, sign;
        landai_angle_gap(c->yaw, best_heading, &gap, &sign);
        // Gaps above 20 degrees are spread over several frames. A gap of 1.2 radians in 4 steps
        // turns 0.3 now and 0.3 on each of the next three new frames; the fourth sets the exact
        // heading and starts the run.
        if (gap > 0.349066f) {
            c->iturn_steps = std::max(1, static_cast<int>(pr.instant_turning_frames));
            c->iturn_count = 0;
            c->iturn_step = sign * gap / static_cast<float>(c->iturn_steps);
            landai_set_yaw(c, fmod_positive(c->yaw + c->iturn_step, TWO_PI));
            c->escape_turning = 1;
            return 0;
        }
        landai_set_yaw(c, best_heading);
        c->escape_turning = 0;
        c->stuck_time = 0;
    }
    if (c->escape_turning) {
        if (!c->new_frame)
            return 0;
        c->iturn_count += 1;
        if (c->iturn_count < c->iturn_steps) {
            landai_set_yaw(c, fmod_positive(c->yaw + c->iturn_step, TWO_PI));
            return 0;
        }
        landai_set_yaw(c, c->target_yaw);
        c->escape_turning = 0;
        escape_run(c, p);
        return 0;
    }
    // The creature is on its leg while it is short of the full length and within 0.35 units of the
    // line, 0.1225 being the square of that.
    const bool on_leg = landai_dist(p->position, c->flee_start) < c->flee_length &&
                        landai_segment_dist2(c->flee_start, c->flee_point, p->position) < 0.1225f;
    if (!on_leg)
        return end_escape(c);
    if (c->stuck_time >= 0.75f) {
        c->stuck_time = 0;
        return end_escape(c);
    }
    // With may_turn at 0 this only drives along the heading already taken.
    landai_move_to_target(c, out, dt, pr.yaw_velocity, 0, 0, 0);
    // While the attack is in phase 1 the clock is held at zero, so the run outlasts it by a
    // second.
    if (actors_state.player_attack.phase == 1) {
        c->escape_clock = 0;
        return 0;
    }
    c->escape_clock += dt;
    if (c->escape_clock < 1.0f)
        return 0;
    return end_escape(c);
}

// Stages a jump in step with its animation: 666 launches, 6660 is the flight, 667 checks the
// landing and 668 leaves the state. The comparison of flight and animation tunes dodge_up_impulse
// for later dodges.
int dodge_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    // Not const, because the learned impulse is stored in the creature's own parameters.
    landai_params& pr = c->p;
    if (c->hit_pending)
        return dodge_exit(c, ENTER_HIT);
    if (landai_entering(c, ENTER_DODGE)) {
        const float room_above = line_of_sight(p->position, VEC3_UP);
        landai_map_locate(c);
        // A jump needs 5 units of headroom above the creature's radius, and a known area for the
        // side probes.
        if (room_above < c->own_radius + 5.0f || !c->area)
            return dodge_exit(c, ENTER_LURKING);
        // The angle starts at 50 degrees and the draw adds up to 80 per unit: a draw of 0.5 gives
        // a dodge at 90 degrees to the facing.
        c->dodge_angle = 0.872665f + 1.396263f * landai_random();
        if (!choose_dodge_side(c, p))
            return dodge_exit(c, ENTER_LURKING);
        landai_stop_anim(c);
        landai_set_mode(0);
        Send_Message_List(c, &c->anims[c->dodge_angle < 0 ? ANIM_DODGE_LEFT : ANIM_DODGE_RIGHT]);
        c->dodge_heading = fmod_positive(c->yaw + c->dodge_angle, TWO_PI);
        c->dodge_started = 0;
        landai_halt_impulse(out, p);
    }
    const bool grounded = phys_on_ground(p);
    const int m = landai_mode();
    switch (m) {
    case 0:
    case 665: c->dodge_started = 1; return 0;
    case 666: {
        // The launch is accepted only after mode 0 or 665 was seen in this dodge; an animation
        // that skips them stops the program with a message.
        if (!c->dodge_started)
            graceful_exit("landai: dodge state changed, please update your OAT file!\n");
        // Multiplying by the mass makes the upward speed gained the same for light and heavy
        // creatures: an impulse setting of 4 adds 4 units per second.
        out->impulse.y = pr.dodge_up_impulse * p->mass;
        const vec3 v = vscale(landai_facing(c->yaw + c->dodge_angle), pr.dodge_forward_impulse);
        p->velocity.x = v.x;
        p->velocity.z = v.z;
        c->dodge_air = -999;
        // This mode is set by the state itself, so the launch above happens once and the following
        // frames go to the flight.
        landai_set_mode(6660);
        return 0;
    }
    case 6660:
        if (c->dodge_air == -999 && !grounded)
            c->dodge_air = 0;
        dodge_landing_clock(c, grounded, dt);
        // In the air the body swings toward the dodge heading, at most attack_yaw_velocity degrees
        // per second: 180 at 60 frames per second is 3 degrees a frame.
        if (!grounded) {
            float gap, sign;
            landai_angle_gap(c->yaw, c->dodge_heading, &gap, &sign);
            const float yaw = gap < 0.0001f
                                  ? c->dodge_heading
                                  : c->yaw + sign * std::min(gap, dt * pr.attack_yaw_velocity * DEGREE);
            landai_set_yaw(c, fmod_positive(yaw, TWO_PI));
            c->target_yaw = c->yaw;
        }
        return 0;
    case 667:
        if (grounded) {
            // Still airborne here means the jump outlasts its animation, so the next is lowered by
            // 0.05, down to 3. The step up for a short jump is three times larger.
            dodge_landing_clock(c, grounded, dt);
        } else if (c->dodge_air > -1e36f && c->dodge_air < 1e36f) {
            pr.dodge_up_impulse = std::max(pr.dodge_up_impulse - 0.05f, 3.0f);
            c->dodge_air = LANDAI_FAR;
        }
        return 0;
    case 668: {
        if (pr.pop_to_walk) {
            if (has_messages(c->anims[ANIM_RUN0])) {
                landai_play_kind(c, ANIM_RUN0);
                c->gait_request = GAIT_RUN;
                c->speed = pr.run_max_velocity * 0.8f;
            } else {
                landai_play_kind(c, ANIM_WALK0);
                c->gait_request = GAIT_WALK;
                c->speed = pr.walk_max_velocity * 0.8f;
            }
            // The creature lands moving: with a top speed of 5, c->speed becomes 4 and the
            // velocity 2.6.
            p->velocity.x = 0.65f * c->speed * std::sin(c->yaw);
            p->velocity.z = -0.65f * c->speed * std::cos(c->yaw);
        } else {
            landai_stop_now(c);
        }
        return dodge_exit(c, ENTER_LURKING);
    }
    default: return 0;
    }
}

// Picks one leg of a retreat much as escape_state does, but with longer reaches, and reports
// through flee_found. On failure the former leg's fields are left untouched, so callers must test
// flee_found before using them. The probes start from c->cell, which must be up to date.
void landai_choose_retreat(landai_controller* c)
{
    const phys_object* p = c->phys;
    const vec3 hero = landai_hero()->position;
    c->flee_found = 0;
    float best = -1;
    float best_heading = 0;
    vec3 best_point{};
    for (int i = 0; i < 16; ++i) {
        const float h = fmod_positive(c->yaw + TWO_PI * landai_random(), TWO_PI);
        const float reach = 4 + 3 * landai_random();
        const float free = landai_free_distance(c, c->cell, h, reach);
        if (free < c->own_radius + 0.3f)
            continue;
        const vec3 q = vadd(p->position, vscale(landai_facing(h), free));
        const float score = landai_flee_score(p->position, q, hero);
        if (score >= 0 && score >= best) {
            best = score;
            best_heading = h;
            best_point = q;
        }
    }
    // The path must clear the hero by both radii and a margin: with radii of 0.5 each, a score
    // under 1.25 is refused.
    if (best < c->own_radius + c->hero_radius + 0.25f)
        return;
    c->flee_start = p->position;
    c->flee_point = best_point;
    c->target = best_point;
    c->flee_length = landai_dist(best_point, p->position);
    c->flee_found = 1;
    c->stuck_time = 0;
    c->flee_heading = best_heading;
}

// Strings legs together until the creature is flee_goal away from the hero or its time is up. Each
// leg is first turned to, then driven along.
int retreat_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (!c->on_ground)
        return landai_go(c, ENTER_FALLING);
    if (c->hit_pending) {
        landai_stop(c);
        c->speed = 0;
        if (pr.behavior == BEHAVIOR_SCARED) {
            c->retreat_timer = 0.25f;
            c->scared_timer = 8 + 4 * landai_random();
        } else if (pr.behavior == BEHAVIOR_HESITANT) {
            c->hesitant_timer = 8 + 4 * landai_random();
        }
        return landai_go(c, ENTER_HIT);
    }
    // Finding no leg sets a retreat_timer of only 0.5, against 4 or more after a retreat that ran.
    auto dead_end = [c]() {
        c->retreat_timer = 0.5f;
        c->stuck_time = 0;
        return landai_go(c, ENTER_LURKING);
    };
    landai_map_locate(c);
    if (c->area) {
        if (landai_entering(c, ENTER_RETREAT)) {
            c->flee_found = 0;
            // With radii of 0.5 each and a draw of 0.5 the goal is 17 units.
            c->flee_goal = c->own_radius + c->hero_radius + 12 + 8 * landai_random();
            c->retreat_timer =
                pr.retreat_time_lo + landai_random() * (pr.retreat_time_hi - pr.retreat_time_lo);
            landai_choose_retreat(c);
            if (!c->flee_found)
                return dead_end();
            if (has_messages(c->anims[ANIM_RUN0])) {
                c->gait_request = GAIT_RUN;
                if (!landai_is_running(c))
                    landai_play_kind(c, random_int(2) != 0 ? ANIM_RUN2 : ANIM_RUN0);
            } else {
                c->gait_request = GAIT_WALK;
                if (!landai_is_walking(c))
                    landai_play_kind(c, random_int(2) != 0 ? ANIM_WALK2 : ANIM_WALK0);
            }
        }
        c->retreat_timer = std::max(0.0f, c->retreat_timer - dt);
        if (c->dist_to_vurda < c->flee_goal && c->retreat_timer > 0) {
            // At the end of a leg, or 0.35 units off its line, a new one is chosen from the
            // present position.
            if (landai_dist(p->position, c->flee_start) >= c->flee_length ||
                landai_segment_dist2(c->flee_start, c->flee_point, p->position) >= 0.1225f) {
                landai_choose_retreat(c);
                if (!c->flee_found)
                    return dead_end();
            }
            float gap, sign;
            landai_angle_gap(c->yaw, c->flee_heading, &gap, &sign);
            if (gap > 0.0001f) {
                landai_set_yaw(
                    c, fmod_positive(c->yaw + sign * std::min(gap, dt * pr.retreat_yaw_velocity), TWO_PI));
                c->target_yaw = c->yaw;
            } else {
                landai_move_to_target(c, out, dt, pr.attack_yaw_velocity, 0, 0, 0);
            }
            if (c->stuck_time < 0.4f)
                return 0;
        }
    }
    // Reached when the goal or the time limit is met, when the creature is stuck for 0.4 seconds,
    // or when it has no area. retreat_timer, until now the time left, is loaded with a new value
    // for the states that follow.
    c->stuck_time = 0;
    c->retreat_timer = 4 + 6 * landai_random();
    return landai_go(c, ENTER_LURKING);
}
