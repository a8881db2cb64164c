// The land creature's hunt: the ATTACK state, which closes in on the hero
// along a path or straight at it and tries its moves in a fixed order, and
// MBOSS, the boss that holds a spot near its home, throws and pounds.
#include "actors/land_ai.h"

#include <algorithm>
#include <cmath>

#include "core/exit.h"
#include "core/maths.h"
#include "world/actions/action.h"
#include "world/bodies/anim_list.h"
#include "world/physics/physics.h"

namespace {

// Drives two states of the creature, each run once per tick and handed the controller, which holds
// the timers, path and distances the helpers share. The attack tick first asks the checks for a
// better move, then finds where the creature stands, settles between running directly at the hero
// and following the path, picks walk or run, and lastly moves and turns. A nonzero result ends the
// tick at once, because the state has changed and later steps would work on stale choices. The
// boss tick instead steps through numbered phases kept in the controller until one of them
// returns.
void take_path_cell(landai_controller* c)
{
    // The last known area and cell are kept when the lookup finds none, so attack_state can tell a
    // creature that has strayed off the map from one that has not yet been placed.
    if (c->area) {
        c->last_area = c->area;
        c->last_cell[0] = c->cell[0];
        c->last_cell[1] = c->cell[1];
    }
}

// Dropping the path along with the flag makes the path follower start afresh from where the
// creature now stands, not from the leg it had before the direct run.
void lose_direct(landai_controller* c)
{
    c->direct = 0;
    landai_path_drop(c);
}

// Direct targeting: on the last leg, near the hero, in one area and with
// a free line of sight the creature runs straight at the hero.
void update_direct(landai_controller* c, phys_object* p)
{
    const float S = c->own_radius + c->hero_radius;
    // A wall in the way rules out the direct run unless the hero is touched or is within 0.4 of
    // contact. With radii of 0.5 each, that means a distance of 1.4 or less.
    const bool considered = c->path_count == c->path_index + 1 &&
                            c->dist_to_vurda <= c->p.direct_attack_dist &&
                            !(!c->touching_hero && c->dist_to_vurda > S + 0.4f && c->against_wall);
    if (considered) {
        landai_hero_locate(c);
        if (c->area && c->hero_area == c->area) {
            if (c->direct) {
                // Sight is tested again once the creature has moved 0.1 from the last test point
                // (0.01 is squared). Ground gained since then moves the anchor too.
                if (landai_dist2(p->position, c->los_anchor) >= 0.01f) {
                    c->los_anchor = p->position;
                    if (line_of_sight(p->position, c->dir_to_hero) < c->dist_to_vurda)
                        lose_direct(c);
                }
                // Five seconds without progress ends the direct run. The flag is clear on return,
                // so attack_state goes on to the path follower in the same tick.
                if (c->direct && c->stuck_time > 5.0f) {
                    c->stuck_time = 0;
                    lose_direct(c);
                }
            } else if (line_of_sight(p->position, c->dir_to_hero) >= c->dist_to_vurda) {
                c->direct = 1;
                c->los_anchor = p->position;
            }
            return;
        }
    }
    // Reached when the conditions no longer hold or the hero stands in another area, so a direct
    // run cannot outlive them.
    if (c->direct)
        lose_direct(c);
}

// The hero has moved away from the point the path leads to.
bool goal_moved(const landai_controller* c, const phys_object* hero)
{
    const float J = landai_flat_dist2(hero->position, c->goal_point);
    const float S = c->own_radius + c->hero_radius;
    const float d = c->dist_to_vurda;
    // The limits are squared distances and tighten as the hero gets near. On the last leg they are
    // 0.15, 0.5 and 1.5 units, on earlier legs 0.75, 1 and 1.5. With S = 1 and d = 1.8 on the last
    // leg, a goal 0.2 away gives 0.04 >= 0.0225, so the path is dropped.
    float limit;
    if (c->path_index == c->path_count - 1)
        limit = d <= S + 1 ? 0.0225f : d <= S + 4 ? 0.25f : 2.25f;
    else
        limit = d <= S + 1.5f ? 0.5625f : d <= S + 4 ? 1.0f : 2.25f;
    return J >= limit;
}

// Not direct: follow (or plan) the path toward the hero. 1 when the
// state changed.
int follow_attack_path(landai_controller* c, const phys_object* hero)
{
    // The order matters: a stale path goes first, so that the tests below see either a path that
    // still fits or none, and a dropped one is planned again in this same call.
    if (c->path_count > 0 && (c->path_area != c->area || goal_moved(c, hero)))
        landai_path_drop(c);
    if (c->path_count > 0 && landai_path_offline_test(c)) {
        c->path_average = landai_path_average(c);
        c->attack_path = 0;
    }
    // The stuck time is cleared before leaving, so the next attack gets its full five seconds. The
    // lurk timer also keeps choose_gait from starting a normal run while it is nonzero.
    if (c->path_count > 0 && c->stuck_time > 5.0f) {
        c->stuck_time = 0;
        c->lurk_timer = 2.5f;
        return landai_go(c, ENTER_LURKING);
    }
    if (c->path_count == 0) {
        // Planning may itself send the creature to lurk, so the state is read back to tell the
        // caller whether to stop.
        landai_plan_attack_path(c);
        return c->state == ENTER_LURKING;
    }
    if (landai_path_advance(c)) {
        landai_plan_attack_path(c);
        return c->state == ENTER_LURKING;
    }
    return 0;
}

// Picks the gait with two separate distances, one to start running and one to fall back to
// walking, so that a creature near a single limit need not switch each tick. Which pair applies
// depends on whether the hero stands still, comes closer (trend -1) or does otherwise. With 6 to
// run and 4 to walk, a runner at distance 5 keeps running and a walker at 5 keeps walking.
void choose_gait(landai_controller* c)
{
    // A run punch already playing is left to finish, whatever the distance.
    const landai_params& p = c->p;
    if (c->gait_kind == ANIM_RUN_PUNCH)
        return;
    float walk_to_run, run_to_walk;
    if (!c->hero_moving) {
        walk_to_run = p.walk_to_run_vurda_still;
        run_to_walk = p.run_to_walk_vurda_still;
    } else if (c->stable_trend == -1) {
        walk_to_run = p.walk_to_run_moving_towards;
        run_to_walk = p.run_to_walk_moving_towards;
    } else {
        walk_to_run = p.walk_to_run_moving_away;
        run_to_walk = p.run_to_walk_moving_away;
    }
    const bool can_run = has_messages(c->anims[ANIM_RUN0]) && p.run_max_velocity != 0;
    const float d = c->dist_to_vurda;
    // A run request, also one made by landai_punch_check earlier in this tick, stands until the
    // creature is really running and has come close enough.
    if (c->gait_request == GAIT_RUN || c->gait_request == GAIT_RUN_PUNCH) {
        const bool back =
            p.alt_run_code ? landai_is_running(c) && (d <= p.run_to_walk_vurda_still || c->touch_time >= 0.1f)
                           : landai_is_running(c) && d <= run_to_walk;
        if (back)
            c->gait_request = GAIT_WALK;
        return;
    }
    c->gait_request = GAIT_WALK;
    const bool walked = landai_is_walking(c) && c->time_in_kind >= p.walk_to_run_delay && can_run;
    if (p.alt_run_code) {
        // This variant asks for distance and walking time but leaves out the lurk, free space,
        // approach and path tests of the other branch.
        if (walked && d >= p.walk_to_run_vurda_still)
            c->gait_request = GAIT_RUN;
    } else if (walked && c->lurk_timer == 0 && c->forward_dist >= p.min_run_forward_dist &&
               c->approach_time >= 0.75f && c->path_average >= p.run_path_average_dist && d >= walk_to_run) {
        c->gait_request = GAIT_RUN;
    }
}

}  // namespace

// The order of the steps is the order of preference: falling, defensive moves, lurking, leap and
// punch, bite, being hit, then the chase itself. Entry setup comes after the first checks, so a
// creature that dodges on its first tick has not yet reset its punch or bite data.
int attack_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    const phys_object* hero = landai_hero();
    if (!c->on_ground)
        return landai_go(c, ENTER_FALLING);
    if (landai_retreat_check(c) || landai_evade_check(c) || landai_dodge_check(c) ||
        landai_random_dodge_check(c) || landai_cbite_check(c) || landai_pound_check(c))
        return 1;
    // A hero who is off the ground without having jumped, or not level with the creature, cannot
    // be chased, so it waits in the lurking state.
    if ((!c->hero_on_ground && !c->hero_jumped) || !c->hero_level ||
        (pr.behavior == BEHAVIOR_SCARED && c->scared_timer == 0)) {
        c->lurk_timer = 0.2f;
        return landai_go(c, ENTER_LURKING);
    }
    if (c->state == ENTER_ATTACK) {
        // Flipping the lowest bit turns the entry state into its running state, so this setup
        // happens once per entry.
        c->state = ENTER_ATTACK ^ 1;
        if (c->attack_path) {
            landai_path_drop(c);
            c->escape_heading = -1;
            c->attack_path = 0;
        }
        // A value of -1 makes landai_punch_check below draw a new punch for this attack.
        c->chosen_punch = -1;
        c->direct = 0;
        c->bites_done = c->bites_wanted = 0;
        c->bite_timer = c->bite_time = c->bite_rearm = 0;
        c->approach_time = 0;
    }
    if (landai_leap_check(c) || landai_punch_check(c))
        return 1;
    landai_bite_check(c, dt);

    // The area must be fresh before update_direct compares it with the hero's and the path
    // follower with the path's.
    landai_map_locate(c);
    if (c->area)
        take_path_cell(c);
    else if (c->last_area)
        return landai_go(c, ENTER_RETRAIN);
    if (c->hit_pending) {
        if (pr.behavior == BEHAVIOR_HESITANT)
            c->hesitant_timer = 8 + 4 * landai_random();
        return landai_go(c, ENTER_HIT);
    }

    update_direct(c, p);
    if (c->direct) {
        c->target = hero->position;
        if (pr.predict_pos_when_attacking) {
            // The lead is the time needed to walk the gap between the two bodies, plus a fixed
            // extra. At distance 6 with radii of 0.5 and a walking speed of 2.5 it is 5 / 2.5 = 2
            // seconds, so the target lies two seconds and the extra along the hero's velocity.
            const float ahead = (c->dist_to_vurda - c->own_radius - c->hero_radius) / pr.walk_max_velocity +
                                pr.predict_pos_ahead_time;
            c->target = vadd(hero->position, vscale(hero->velocity, ahead));
        }
        c->target_set = 1;
    } else if (follow_attack_path(c, hero)) {
        return 1;
    }
    if (landai_jump_check(c))
        return 1;

    choose_gait(c);
    const float yaw_velocity =
        c->dist_to_vurda <= pr.attack_yaw_velocity_dist ? pr.attack_yaw_velocity : pr.yaw_velocity;
    const int turn_when_moving = c->dist_to_vurda <= pr.turn_in_place_dist || c->touching_hero;
    const int running = c->gait_request == GAIT_RUN || c->gait_request == GAIT_RUN_PUNCH;
    landai_move_to_target(c, out, dt, yaw_velocity, turn_when_moving, running, 1);
    if (landai_turn_check(c, dt))
        return 1;
    // A walking turn needs room ahead, at least 40 degrees to turn, a leg of at least 0.5 (0.25
    // squared) and some distance from the hero.
    if (c->target_set && has_messages(c->anims[ANIM_WALK_LEFT]) && has_messages(c->anims[ANIM_WALK_RIGHT]) &&
        c->forward_dist >= c->own_radius + 3.0f && c->yaw_gap >= 40 * DEGREE && landai_is_walking(c) &&
        c->leg_dist2 >= 0.25f && c->dist_to_vurda >= c->own_radius + c->hero_radius + 0.75f)
        return landai_go(c, ENTER_WTURN);
    // Approach time counts seconds spent within 10 degrees of the target on a long enough leg, and
    // choose_gait reads it on the next tick before it allows a run. One wider gap or shorter leg
    // sets it back to zero.
    if (c->yaw_gap > 0.174533f) {
        c->approach_time = 0;
    } else {
        const float leg = c->own_radius + 1.5f;
        c->approach_time = c->leg_dist2 >= leg * leg ? c->approach_time + dt : 0;
    }
    return 0;
}

namespace {

// Bounds the phase changes in one call, so that phases handing over to each other without
// returning end in an exit, not an endless loop.
constexpr int MAX_BOSS_PHASE_CHANGES = 512;

// The read index wraps at the end of the ring, and read equal to write means empty, so callers
// step it only while an entry is waiting.
void take_throw(throw_queue& q) { q.read = (q.read + 1) % THROW_QUEUE_SIZE; }

}  // namespace

// Phase 0 stops, 1 stands and decides, 2 picks a spot, 3 walks there, 4 hands over to the turn
// state and 5 plays a throw. A phase that breaks out of the switch is followed by the next one in
// the same tick, while one that returns resumes on the next tick. Yaw and distance from home are
// worked out anew for each phase.
int mboss_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (c->state == ENTER_MBOSS) {
        c->boss_phase = 0;
        c->state = ENTER_MBOSS ^ 1;
    }
    // A blow interrupts any phase. A throw cut off before mode 681 stays in the queue, because its
    // entry is taken out when it is fired.
    if (c->hit_pending) {
        landai_stop_now(c);
        return landai_go(c, ENTER_HIT);
    }
    const float limit = pr.mboss_max_dist_from_start;
    for (int changes = 0; changes < MAX_BOSS_PHASE_CHANGES; ++changes) {
        const float yaw_to_hero = std::fabs(landai_yaw_to_hero(c));
        const float from_home = landai_dist(p->position, c->home);
        switch (c->boss_phase) {
        case 0:
            landai_stop_now(c);
            c->boss_phase = 1;
            break;
        case 1: {
            if (c->boss_timer_expired) {
                c->boss_timer_expired = 0;
                landai_play_kind(c, ANIM_THROW0 + c->throw_pending);
                c->boss_phase = 5;
                break;
            }
            throw_queue& q = c->throws;
            // The head entry is read but left in place while the timer runs. With limits of 2 and
            // 4 and a draw of 0.5 the wait is 3.01, and the added 0.01 keeps it above zero even
            // when the lower limit is zero. An entry without an animation is skipped.
            if (c->boss_timer == 0 && q.read != q.write) {
                c->throw_pending = q.entries[q.read];
                if (has_messages(c->anims[ANIM_THROW0 + c->throw_pending])) {
                    c->boss_timer = pr.throw_timer_min +
                                    landai_random() * (pr.throw_timer_max - pr.throw_timer_min) + 0.01f;
                    c->boss_timer_expired = 0;
                } else {
                    take_throw(q);
                }
            }
            if (c->gait_kind != ANIM_STAND) {
                landai_halt(c, out, dt);
                return 0;
            }
            if (Geom_Anim_List* list = landai_anims())
                anim_list_set_fps(list, pr.stand_cycle_fps);
            // Standing tolerates a fifth more than the limit, while phase 3 walks until within the
            // limit itself. With a limit of 5 the boss sets off beyond 6 and comes back to within
            // 5, so it does not shuffle at the edge.
            if (from_home > 1.2f * limit) {
                c->boss_phase = 2;
                break;
            }
            if (yaw_to_hero >= 20 * DEGREE) {
                c->boss_phase = yaw_to_hero >= 75 * DEGREE ? 2 : 4;
                break;
            }
            if (has_messages(c->anims[ANIM_POUND])) {
                if (landai_pound_check(c))
                    return 1;
                // At close range the pound comes regardless of the timer and the toss in
                // landai_pound_check.
                if (c->dist_to_vurda <= pr.force_pound_dist)
                    return landai_go(c, ENTER_POUND);
            }
            return 0;
        }
        case 2: {
            // Starting from a far gap makes the first measured gap count as shrinking in phase 3.
            c->boss_last_gap = LANDAI_FAR;
            const vec3 hero = landai_hero()->position;
            vec3 u{hero.x - p->position.x, 0, hero.z - p->position.z};
            const float h = vec3_length(u);
            u = h > 0 ? vscale(u, 1.0f / h) : vec3{0, 0, 0};
            // The spot lies from home in the direction from boss to hero, no farther than the
            // limit. With the boss at home, the hero 8 away and a limit of 5, it is 5 from home. A
            // hero directly above or below gives a zero direction, hence home itself.
            c->target = vadd(c->home, vscale(u, std::min(h, limit)));
            c->target.y = c->home.y;
            c->boss_phase = 3;
            break;
        }
        case 3: {
            if (has_messages(c->anims[ANIM_POUND]) && from_home <= limit &&
                c->dist_to_vurda <= pr.force_pound_dist)
                return landai_go(c, ENTER_POUND);
            const float u = std::sqrt(landai_flat_dist2(p->position, c->target));
            const bool beyond = from_home > limit;
            // Within 1 unit of the spot, walking goes on while the gap still shrinks, so an
            // overshoot ends it. Gaps of 0.9, 0.6 and 0.7 stop it at 0.7.
            const bool going = beyond || (u > 0.3f && (u > 1.0f || u < c->boss_last_gap));
            c->boss_last_gap = u;
            if (going && (yaw_to_hero >= 20 * DEGREE || beyond)) {
                c->gait_request = GAIT_WALK;
                landai_move_to_target(c, out, dt, pr.yaw_velocity, 0, 0, 1);
                return 0;
            }
            c->boss_phase = !going && yaw_to_hero >= 20 * DEGREE ? 4 : 1;
            break;
        }
        case 4: {
            // The turn state needs its goal, gap and direction, so they are set before the switch.
            // The wrap takes a yaw of 350 degrees plus 30 to 20.
            c->target_yaw = fmod_positive(c->yaw + landai_yaw_to_hero(c), TWO_PI);
            landai_angle_gap(c->yaw, c->target_yaw, &c->yaw_gap, &c->yaw_sign);
            return landai_go(c, ENTER_TURN);
        }
        case 5: {
            const int m = landai_mode();
            // Clearing the mode keeps the next tick from firing again and taking a second entry.
            // Mode 682 then ends the throw.
            if (m == 681) {
                action_list_fire(pr.throw_actions[c->throw_pending]);
                landai_set_mode(0);
                take_throw(c->throws);
                return 0;
            }
            if (m == 682) {
                c->boss_phase = 0;
                break;
            }
            return 0;
        }
        default: c->boss_phase = 0; break;
        }
    }
    graceful_exit("mboss_state: Too many state changes!\n");
}
