// The land creature's blows: punch, chest pounding, ground pound, jump,
// leap, cat leap and chucky bite, each driven by the modes its animation
// reports; and the bite that runs inside ATTACK.
#include "actors/land_ai.h"

#include <algorithm>
#include <cmath>

#include "actors/attack.h"
#include "actors/player.h"
#include "core/exit.h"
#include "core/random.h"
#include "core/maths.h"
#include "world/actions/action.h"
#include "world/bodies/body.h"
#include "world/bodies/orient.h"
#include "world/objects/object.h"
#include "world/physics/physics.h"
#include "world/world.h"

// Runs the creature's blows as step functions that return 0 while a move goes on and otherwise
// leave c->state for what follows. Each sets itself up on entry, then reacts to the anim mode, a
// number shared with the animation: the function reads it, does the work of that moment and mostly
// writes 0 back so that the work is not repeated. One attack at a time hangs on active_attack, and
// its hit has to be noted before it is destroyed. The bite has no state function:
// landai_bite_check starts it and landai_bite_update carries it on.
int landai_hero_sound(int which) { return world.current_player ? world.current_player->sounds[which] : -1; }

void landai_end_attack(landai_controller* c)
{
    if (c->active_attack)
        attack_destroy(c->active_attack);
    // Cleared at once, because landai_attack_has_hit and the next call here go by this pointer; a
    // second call in a row then does nothing.
    c->active_attack = nullptr;
}

// Keeps the pointer to the parts, not a copy: landai_bite_update compares it with the bite's own
// parts to tell whether the running attack is still a bite.
void landai_start_attack(landai_controller* c, const punch_parts* parts, int hit_sound)
{
    // Comes before the check of the parts, so a call with null or empty parts still ends the old
    // attack and leaves none running.
    landai_end_attack(c);
    if (!parts || parts->count < 1)
        return;
    object_base* o = world.current_object;
    body* b = o && o->ops->get_body ? o->ops->get_body(o) : nullptr;
    const char* names[MAX_PUNCH_PARTS];
    for (int i = 0; i < parts->count; ++i)
        names[i] = parts->names[i];
    c->active_attack = attack_create(b, parts->count, names, hit_sound);
    c->attack_parts = parts;
}

int landai_attack_has_hit(const landai_controller* c)
{
    return c->active_attack && attack_has_hit(c->active_attack);
}

// Uses up the pending blow and returns 1 only if it kills. An invulnerable creature loses the blow
// without damage. With hit_damage 0.4 and factor 0.65 the health drops by 0.26; at exactly 0 the
// creature dies.
int landai_take_hit(landai_controller* c, float factor)
{
    c->hit_pending = 0;
    if (c->invulnerable)
        return 0;
    c->health -= c->hit_damage * factor;
    if (c->health > 0)
        return 0;
    // Callers that also pick a next state must do so before this call, or stop when it returns 1,
    // else they overwrite the death.
    c->state = ENTER_DIE;
    return 1;
}

namespace {

// Counts a move's hit once: landed stays set until the next move clears it on entry. The answer
// comes from the live attack, so this has to run before the step that ends it.
void note_landed(landai_controller* c)
{
    if (!c->landed && landai_attack_has_hit(c)) {
        c->landed = 1;
        c->blows_landed += 1;
    }
}

// Shared way out of a punch that is cut short. It does not touch c->state, so the caller or the
// check that ended the punch must have set it.
int punch_exit(landai_controller* c)
{
    landai_end_attack(c);
    c->speed = 0;
    c->stuck_time = 0;
    // The hero counts as standing again; landai_hero_reachable answers 0 while this is not set.
    c->hero_on_ground = 1;
    c->hero_air_time = -0.1f;
    c->chosen_punch = -1;
    return 1;
}

}  // namespace

// Plays the chosen punch: mode 51 starts the attack, 52 gives the action and the lift and ends the
// attack, 53 finishes the punch. Evading, a blow taken or a hero who draws back can end it sooner.
int punch_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    // punch_exit and mode 53 leave -1 here, so a punch must be chosen again before this state can
    // run.
    if (c->chosen_punch < 0 || c->chosen_punch >= c->punch_count)
        return landai_go(c, ENTER_LURKING);
    landai_punch& punch = c->punches[c->chosen_punch];
    if (landai_entering(c, ENTER_PUNCH)) {
        landai_set_mode(0);
        Send_Message_List(c, &punch.anim_messages);
        if (pr.stop_before_punching)
            landai_halt_impulse(out, p);
        c->landed = 0;
    }
    note_landed(c);
    // Tried before the pending blow is looked at, so a creature that evades or dodges leaves here
    // without taking the damage in this step.
    if (landai_evade_check(c) || landai_dodge_check(c)) {
        landai_stop_anim(c);
        return punch_exit(c);
    }
    if (c->hit_pending) {
        const float factor = landai_mode() >= 51 ? 0.65f : 1.0f;
        if (landai_take_hit(c, factor)) {
            landai_stop_anim(c);
            return punch_exit(c);
        }
        c->recent_hits += 1;
        if (pr.behavior == BEHAVIOR_HESITANT)
            c->hesitant_timer = 8 + 4 * landai_random();
        // The blow breaks off the punch only in these cases. With init_dist 2 the hero must be at
        // least 2.5 away; nearer than that, a creature on the ground without the stun flag takes
        // the damage and punches on.
        if (!c->on_ground || c->dist_to_vurda >= 1.25f * punch.init_dist || pr.stun_while_punching) {
            c->state = ENTER_HIT;
            landai_stop_anim(c);
            return punch_exit(c);
        }
    }
    // Gives up a punch that has not hit and has no attack running once the hero is well out of
    // reach: 3 or more for an init_dist of 2.
    if (pr.retract_punches && !c->landed && !c->active_attack && c->dist_to_vurda >= 1.5f * punch.init_dist) {
        if (pr.pop_to_walk) {
            landai_play_kind(c, random_int(2) == 0 ? ANIM_WALK1 : ANIM_WALK0);
            c->gait_request = GAIT_WALK;
            // Heading as elsewhere: yaw 0 looks along -z. A walk_max_velocity of 2 gives a speed
            // of 1.2 at once, so the walk does not begin from a standstill.
            p->velocity.x = 0.6f * pr.walk_max_velocity * std::sin(c->yaw);
            p->velocity.z = -0.6f * pr.walk_max_velocity * std::cos(c->yaw);
        } else {
            landai_stop_now(c);
        }
        c->state = ENTER_LURKING;
        return punch_exit(c);
    }
    if (c->dist_to_vurda <= pr.stun_turn_in_place_dist)
        landai_turn_to_hero(c, dt, pr.attack_yaw_velocity);
    const int m = landai_mode();
    switch (m) {
    case 51:
        landai_start_attack(c, &punch.part, landai_hero_sound(PUNCH_IMPACT_SOUND));
        landai_set_mode(0);
        return 0;
    case 52:
        landai_set_mode(0);
        action_list_fire(punch.punch_action);
        // Multiplied by the mass, so that punch_up_impulse is the speed gained, whatever the
        // creature weighs.
        if (punch.punch_up_impulse != 0)
            out->impulse.y = punch.punch_up_impulse * p->mass;
        landai_end_attack(c);
        landai_set_mode(0);
        return 0;
    case 53:
        landai_end_attack(c);
        c->chosen_punch = -1;
        // A draw between the two limits: 0.5 and 1.5 with a random 0.4 give 0.9.
        c->punch_delay_timer = pr.punch_delay_lo + landai_random() * (pr.punch_delay_hi - pr.punch_delay_lo);
        c->gait_request = GAIT_NOTHING;
        c->gait_kind = ANIM_NONE;
        c->speed = 0;
        // Chest pounding is considered only after a punch that hit; if the check accepts, the
        // state is left as the check set it.
        if (!(c->landed && landai_pound_chest_check(c)))
            c->state = ENTER_LURKING;
        if (c->hit_pending) {
            landai_take_hit(c, 1.0f);
            c->recent_hits += 1;
        }
        c->hero_on_ground = 1;
        c->hero_air_time = -0.1f;
        c->stuck_time = 0;
        return 1;
    case 0:
    case 50: return 0;
    default: graceful_exitf("landai: unexpected anim mode %i in punch_state!\n", m);
    }
}

// Waits in three steps: halt until the gait is ANIM_STAND, send the animation with mode 32, then
// hold until the animation reports 33. Mode 32 is set before the messages go out, so a mode they
// set themselves is not overwritten.
int pchest_state(landai_controller* c, controller_output* out, phys_object*, float dt)
{
    if (c->hit_pending) {
        landai_stop_now(c);
        return landai_go(c, ENTER_HIT);
    }
    if (landai_evade_check(c) || landai_dodge_check(c))
        return 1;
    if (landai_entering(c, ENTER_PCHEST))
        landai_stop(c);
    const int m = landai_mode();
    if (m == 33) {
        c->look_timer = 5 + 5 * landai_random();
        landai_stop_now(c);
        c->stuck_time = 0;
        return landai_go(c, ENTER_LURKING);
    }
    if (m == 32)
        return 0;
    if (c->gait_kind != ANIM_STAND) {
        landai_halt(c, out, dt);
        return 0;
    }
    landai_stop_anim(c);
    landai_set_mode(32);
    Send_Message_List(c, &c->anims[ANIM_POUND_CHEST]);
    return 0;
}

// Pounds the ground a drawn number of times. Mode 5001 is the blow itself, 5002 the end of one
// round.
int pound_state(landai_controller* c, controller_output* out, phys_object* p, float)
{
    const landai_params& pr = c->p;
    if (c->hit_pending) {
        landai_stop_now(c);
        return landai_go(c, ENTER_HIT);
    }
    if (landai_entering(c, ENTER_POUND)) {
        landai_set_mode(0);
        landai_stop_anim(c);
        landai_play_kind(c, ANIM_POUND);
        landai_halt_impulse(out, p);
        // NUM_POUNDS_MAX below NUM_POUNDS_MIN gives exactly the minimum.
        c->pounds_left =
            pr.num_pounds_min + random_int(std::max(1, pr.num_pounds_max - pr.num_pounds_min + 1));
    }
    const int m = landai_mode();
    if (m == 5001) {
        action_list_fire(pr.pound_action);
        out->impulse.y = pr.pound_up_impulse * p->mass;
        landai_set_mode(0);
    } else if (m == 5002) {
        // Compared before the decrement, since entry has already played the first round. With 3
        // pounds, two reports of 5002 play the animation again and the third leaves.
        const int left = c->pounds_left;
        c->pounds_left -= 1;
        if (left <= 1) {
            landai_stop_now(c);
            return landai_go(c, pr.mboss_mode ? ENTER_MBOSS : ENTER_LURKING);
        }
        landai_set_mode(0);
        landai_play_kind(c, ANIM_POUND);
    }
    return 0;
}

namespace {

// The free distance ahead for a jump: on the map and in the room.
float jump_free(landai_controller* c, phys_object* p)
{
    // The map and the room probe see different obstacles, so the shorter distance counts. Without
    // an area landai_free_distance gives 0, and the jump has no room.
    const float on_map = landai_free_distance(c, c->cell, c->yaw, c->p.jump_dist_hi);
    landai_forward_probe(c, p);
    return std::min(on_map, c->forward_dist);
}

int abandon_jump(landai_controller* c)
{
    c->jump_timer = 0.8f + 0.6f * landai_random();
    return landai_go(c, ENTER_LURKING);
}

}  // namespace

// Turns to the hero, checks the room ahead, then jumps. jump_phase follows the body while the mode
// follows the animation: 1 is waiting for the push, 2 pushed, 3 in the air, 4 landed.
int jumping_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (c->hit_pending) {
        landai_stop_anim(c);
        return landai_go(c, ENTER_HIT);
    }
    if (landai_entering(c, ENTER_JUMPING)) {
        c->landed = 0;
        landai_stop(c);
        c->jump_launched = 0;
    }
    note_landed(c);
    if (!c->jump_launched) {
        landai_turn_to_hero(c, dt, pr.attack_yaw_velocity);
        // With its own position as target the creature turns on the spot. It goes on until the gap
        // is at most 0.05236 radians, which is 3 degrees.
        c->target = p->position;
        c->near_wall = 0;
        float gap, sign;
        landai_angle_gap(c->yaw, c->target_yaw, &gap, &sign);
        if (gap > 0.05236f) {
            landai_move_to_target(c, out, dt, pr.yaw_velocity, 0, 0, 1);
            return 0;
        }
        if (jump_free(c, p) < pr.min_jump_forward_dist) {
            c->jump_timer = 0.3f + 0.7f * landai_random();
            return landai_go(c, ENTER_LURKING);
        }
        c->jump_launched = 1;
        landai_stop_anim(c);
        landai_set_mode(0);
        Send_Message_List(c, &c->anims[ANIM_JUMP]);
        landai_halt_impulse(out, p);
        c->jump_phase = 1;
    }
    const int grounded = phys_on_ground(p);
    // The body still touches the ground in the step of the push, so the flight is counted only
    // once contact is lost; otherwise the jump would seem to land at once.
    if (c->jump_phase == 2 && !grounded) {
        c->jump_phase = 3;
    } else if (c->jump_phase == 3) {
        c->jump_air_time += dt;
        if (grounded) {
            c->jump_phase = 4;
            landai_halt_impulse(out, p);
            // The first jump that missed teaches the flight time.
            if (c->jump_flight_time == 0 && c->jump_air_time >= 0.2f && c->jump_air_time <= 2.0f &&
                !c->landed)
                c->jump_flight_time = c->jump_air_time;
        }
    }
    const int m = landai_mode();
    switch (m) {
    case 0:
    case 39: return 0;
    case 40: {
        out->impulse.y = pr.jump_impulse * p->mass;
        const float f = c->jump_flight_time;
        // Once a flight time is known, the jump aims at where the hero will be after that time;
        // until then 0 marks it as unknown and a fixed forward push is used.
        if (f != 0) {
            const phys_object* hero = landai_hero();
            const vec3 aim = vadd(hero->position, vscale(hero->velocity, f));
            // With the aim 3 away, 0.5 to fall short and a flight of 0.5, d is 2.5 and the forward
            // speed 5. The lower limit of 0.6 is applied before the cut for free room, so only an
            // obstacle can bring d down to 0.5 and call the jump off.
            float d = landai_dist(aim, p->position) - pr.jump_travel_less_dist;
            d = d >= 0.6f ? std::min(d, pr.jump_dist_hi) : 0.6f;
            d = std::min(d, jump_free(c, p) - 2 * pr.wall_radius);
            if (d <= 0.5f) {
                landai_stop(c);
                return abandon_jump(c);
            }
            const vec3 push = vscale(landai_facing(c->yaw), d / f * p->mass);
            out->impulse.x = push.x;
            out->impulse.z = push.z;
        } else {
            const vec3 push = vscale(landai_facing(c->yaw), pr.jump_for_impulse * p->mass);
            out->impulse.x = push.x;
            out->impulse.z = push.z;
        }
        c->jump_phase = 2;
        c->jump_air_time = 0;
        landai_set_mode(0);
        return 0;
    }
    case 41:
        landai_start_attack(c, &pr.jump_part, landai_hero_sound(PUNCH_IMPACT_SOUND));
        landai_set_mode(0);
        return 0;
    case 44:
        landai_end_attack(c);
        // The mode stays 44, so this arm runs again each step until the creature is down; the
        // attack is already gone by then.
        if (!grounded)
            return 0;
        landai_stop(c);
        if (!landai_pound_chest_check(c))
            c->state = ENTER_LURKING;
        c->jump_timer = pr.jump_delay_time + 0.5f * landai_random();
        return 1;
    case 45:
        landai_end_attack(c);
        landai_set_mode(0);
        return 0;
    default: graceful_exitf("landai: unexpected body anim mode %i in jump state\n", m);
    }
}

namespace {

// The pitch of the glide: nose up at the start, levelling, nose down.
float leap_pitch(const landai_params& pr, float t)
{
    if (t <= pr.leap_up_time)
        return pr.leap_up_time > 0 ? (1 - t / pr.leap_up_time) * pr.leap_start_pitch : pr.leap_start_pitch;
    // Reached only when t is past leap_up_time, so the divisor below is above zero whenever this
    // branch is taken.
    if (t <= pr.leap_down_time)
        return -((t - pr.leap_up_time) / (pr.leap_down_time - pr.leap_up_time)) * pr.leap_end_pitch;
    return -pr.leap_end_pitch;
}

}  // namespace

// Three phases: the start animation until mode 81, the glide until the ground is touched, the
// landing until mode 84. Blows do not interrupt it; a pending one is settled at the end.
int leap_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (landai_entering(c, ENTER_LEAP)) {
        landai_set_mode(0);
        landai_play_kind(c, ANIM_LEAP_START);
        c->leap_phase = 0;
        c->landed = 0;
    }
    const int m = landai_mode();
    if (c->leap_phase == 0) {
        if (m == 0 || m == 80)
            return 0;
        if (m != 81)
            graceful_exit("leap_state: bad anim mode!\n");
        landai_set_mode(0);
        landai_play_kind(c, ANIM_LEAP_GLIDE);
        c->leap_clock = 0;
        c->leap_phase = 1;
        landai_start_attack(c, &pr.leap_part, landai_hero_sound(PUNCH_IMPACT_SOUND));
        return 0;
    }
    if (c->leap_phase == 1) {
        // Noted here: the landing animation ends the glide's attack.
        if (landai_attack_has_hit(c))
            c->landed = 1;
        // The first 0.1 seconds are left out because the creature has only just been pushed off
        // and may still touch the ground.
        if (c->leap_clock > 0.1f && phys_on_ground(p)) {
            if (p->orient)
                p->orient->pitch.value = 0;
            landai_play_kind(c, ANIM_LEAP_END);
            c->leap_phase = 2;
            return 0;
        }
        // The clock is 0 only in the first glide step, so the upward push is given once; dt is
        // added after this test.
        if (c->leap_clock == 0)
            out->impulse.y = pr.leap_impulse * p->mass;
        landai_drive(c, out, p, 1.0f, pr.leap_max_velocity, pr.max_force);
        if (p->orient)
            p->orient->pitch.value = leap_pitch(pr, c->leap_clock) * (PI / 180.0f);
        c->leap_clock += dt;
        return 0;
    }
    if (m == 0 || m == 83)
        return 0;
    if (m != 84)
        graceful_exit("leap_state: bad anim mode!\n");
    if (c->landed || landai_attack_has_hit(c))
        c->blows_landed += 1;
    landai_end_attack(c);
    c->gait_request = GAIT_NOTHING;
    c->gait_kind = ANIM_NONE;
    c->speed = 0;
    c->state = ENTER_LURKING;
    // After ENTER_LURKING is set, so that a deadly blow can replace it with ENTER_DIE.
    if (c->hit_pending) {
        landai_take_hit(c, 1.0f);
        c->recent_hits += 1;
    }
    return 1;
}

// A leap led by its animation: the default arm brings the creature to a stand and starts it, 101
// is the flight and 103 the end, which goes straight over into a walk.
int cleap_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (landai_entering(c, ENTER_CLEAP)) {
        c->landed = 0;
        landai_stop(c);
        // Mode 0 means waiting for the animation, which is not yet sent on entry; 1 leads to the
        // default arm, which sends it.
        if (landai_mode() == 0)
            landai_set_mode(1);
        c->leap_clock = 0;
    }
    switch (landai_mode()) {
    case 0:
    case 100:
    case 102: return 0;
    case 101:
        if (c->leap_clock == 0)
            out->impulse.y = pr.leap_impulse * p->mass;
        // Driven forward only once off the ground, and not in the first moments after the push.
        if (c->leap_clock > 0.05f && !phys_on_ground(p))
            landai_drive(c, out, p, 1.0f, pr.leap_max_velocity, pr.max_force);
        c->leap_clock += dt;
        return 0;
    case 103:
        c->look_timer = 3 + 2 * landai_random();
        c->lurk_timer = 0.3f + 0.3f * landai_random();
        landai_pop_to_walk(c, 0.8f);
        return landai_go(c, ENTER_LURKING);
    default:
        if (c->gait_kind != ANIM_STAND) {
            landai_halt(c, out, dt);
            return 0;
        }
        landai_stop_anim(c);
        Send_Message_List(c, &c->anims[ANIM_CATLEAP]);
        landai_set_mode(0);
        return 0;
    }
}

namespace {

void cbite_delay(landai_controller* c)
{
    c->cbite_timer = c->p.cbite_delay_lo + landai_random() * (c->p.cbite_delay_hi - c->p.cbite_delay_lo);
}

}  // namespace

// Phase 0 walks on until the walk reaches the right moment, phase 1 sends the animation, phase 2
// follows its modes.
int cbite_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (c->hit_pending) {
        landai_end_attack(c);
        cbite_delay(c);
        return landai_go(c, ENTER_HIT);
    }
    if (landai_entering(c, ENTER_CBITE)) {
        c->cbite_phase = pr.cbite_sync_walk && landai_is_walking(c) ? 0 : 1;
        c->cbite_flying = 0;
        c->landed = 0;
    }
    note_landed(c);
    if (c->cbite_flying)
        c->cbite_clock += dt;
    if (c->cbite_phase == 0) {
        // Looks for the step in which the mode changes to 1, not for a mode that has been 1 for a
        // while, so the bite begins in time with the walk.
        if (c->last_mode != 1 && landai_mode() == 1) {
            c->cbite_phase = 1;
        } else {
            c->gait_request = GAIT_WALK;
            landai_move_to_target(c, out, dt, pr.attack_yaw_velocity, 0, 0, 0);
            return 0;
        }
    }
    if (c->cbite_phase == 1) {
        c->cbite_phase = 2;
        landai_stop_anim(c);
        landai_set_mode(0);
        Send_Message_List(c, &c->anims[ANIM_CHUCKY_BITE]);
        return 0;
    }
    int m = landai_mode();
    if (m == 670) {
        landai_end_attack(c);
        landai_set_mode(672);
        m = 672;
    }
    switch (m) {
    case 0:
    case 668: landai_turn_to_hero(c, dt, pr.attack_yaw_velocity); return 0;
    case 669: {
        const vec3 f = landai_facing(c->yaw);
        out->impulse = vscale(
            {f.x * pr.cbite_forward_impulse, pr.cbite_up_impulse, f.z * pr.cbite_forward_impulse}, p->mass);
        landai_start_attack(c, &pr.chucky_bite_part,
                            landai_hero_sound(pr.bite_sound ? BITE_IMPACT_SOUND : PUNCH_IMPACT_SOUND));
        // 672 marks the flight. Leaving 669 would push the creature again in every step.
        landai_set_mode(672);
        c->cbite_clock = 0;
        c->cbite_flying = 1;
        return 0;
    }
    case 672:
        // The 0.1 seconds let the creature leave the ground first; a halt any sooner would cancel
        // the push.
        if (pr.cbite_stop_on_land && c->cbite_clock >= 0.1f && phys_on_ground(p))
            landai_halt_impulse(out, p);
        return 0;
    case 671:
        if (pr.cbite_pop_to_walk2 || pr.pop_to_walk) {
            landai_play_kind(c, pr.cbite_pop_to_walk2 ? ANIM_WALK2 : ANIM_WALK0);
            c->gait_request = GAIT_WALK;
        } else {
            landai_stop_now(c);
        }
        if (!(c->landed && landai_pound_chest_check(c)))
            c->state = ENTER_LURKING;
        cbite_delay(c);
        return 1;
    default: return 0;
    }
}

// Begins a bite when the hero is touched or near enough, the creature faces him and the pause is
// over. A hero who gets away clears the counts, so the next approach draws a new number of bites.
void landai_bite_check(landai_controller* c, float dt)
{
    const landai_params& pr = c->p;
    if (pr.bite_damage_lo == 0 || pr.bite_part.count == 0)
        return;
    c->bite_timer = std::max(0.0f, c->bite_timer - dt);
    if (!c->touching_hero && c->dist_to_vurda > pr.bite_max_dist) {
        c->bites_done = c->bites_wanted = 0;
        c->bite_timer = 0;
        return;
    }
    // The comparison with exactly 0 works because the timer is clamped to 0 above.
    if (c->bite_timer != 0 || std::fabs(landai_yaw_to_hero(c)) > pr.bite_yaw_tol)
        return;
    c->bite_time = 0.3f;
    c->bite_rearm = 0.1f;
    c->bite_timer = 0.5f + 0.3f * landai_random();
    if (c->bites_wanted == 0)
        c->bites_wanted = pr.num_bites_lo + random_int(std::max(1, pr.num_bites_hi - pr.num_bites_lo + 1));
    landai_start_attack(c, &pr.bite_part, landai_hero_sound(BITE_IMPACT_SOUND));
}

// Keeps a bite alive for up to 0.3 seconds, with a fresh attack about every 0.1, until one hits or
// the time is up.
void landai_bite_update(landai_controller* c, float dt)
{
    const landai_params& pr = c->p;
    if (c->bite_time == 0)
        return;
    // Another move may have put its own attack in place; the bite then only stops its clock and
    // leaves that attack alone.
    if (!c->active_attack || c->attack_parts != &pr.bite_part) {
        c->bite_time = 0;
        return;
    }
    if (attack_has_hit(c->active_attack)) {
        landai_end_attack(c);
        c->bite_time = 0;
        c->bites_done += 1;
        // Enough bites end ATTACK, but only while the state is ENTER_ATTACK with its lowest bit
        // flipped; any other state keeps its course.
        if (c->bites_done == c->bites_wanted && c->state == (ENTER_ATTACK ^ 1)) {
            c->state = ENTER_LURKING;
            c->lurk_timer = pr.lurk_after_bite_time_lo +
                            landai_random() * (pr.lurk_after_bite_time_hi - pr.lurk_after_bite_time_lo);
        }
        return;
    }
    c->bite_time = std::max(0.0f, c->bite_time - dt);
    if (c->bite_time > 0) {
        c->bite_rearm -= dt;
        if (c->bite_rearm <= 0) {
            landai_start_attack(c, &pr.bite_part, landai_hero_sound(BITE_IMPACT_SOUND));
            c->bite_rearm = 0.1f;
        }
    } else {
        landai_end_attack(c);
    }
}
