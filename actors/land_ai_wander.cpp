// The land creature's wandering states: LURKING roams between random
// destinations and starts attacks, RETRAIN finds the way back onto a map,
// WTURN turns while walking and WFORWD walks on until it reaches a map.
#include "actors/land_ai.h"

#include <algorithm>
#include <cmath>

#include "core/maths.h"
#include "world/bodies/anim_list.h"
#include "world/bodies/orient.h"
#include "world/physics/phys_object.h"

namespace {

// A scared creature fights only while scared_timer runs, which LURKING starts when it is hit. A
// hesitant one fights only once its health has dropped to hesitant_attack_health.
bool may_attack(const landai_controller* c)
{
    switch (c->p.behavior) {
    case BEHAVIOR_SCARED: return c->scared_timer > 0;
    case BEHAVIOR_HESITANT: return c->health <= c->p.hesitant_attack_health;
    default: return true;
    }
}

// The opposite pull to may_attack: a scared creature backs off when the hero is near, a hesitant
// one for some seconds after a hit. A running retreat_timer blocks both, so retreats do not follow
// each other directly.
bool wants_retreat(const landai_controller* c)
{
    if (c->retreat_timer != 0)
        return false;
    if (c->p.behavior == BEHAVIOR_SCARED)
        return c->dist_to_vurda <= c->p.scared_retreat_dist;
    if (c->p.behavior == BEHAVIOR_HESITANT)
        return c->hesitant_timer > 0;
    return false;
}

// Without a path: look for one to the home cell or a random destination.
// With one: follow it. 1 when the state changed.
int lurk_path(landai_controller* c)
{
    if (c->path_count == 0) {
        if (!c->area)
            return 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int* goal;
            if (c->p.guard_mode && c->home_area == c->area) {
                goal = c->home_cell;
                c->going_home = 1;
            } else {
                c->going_home = 0;
                // A destination in the current area is kept, so a path dropped halfway is searched
                // for again to the same place.
                if (c->dest_area != c->area)
                    landai_pick_destination(c);
                goal = c->dest_cell;
            }
            if (landai_path_start(c, goal))
                return 0;
            // Forgetting the destination makes the next attempt pick another one. After three
            // failures the creature waits without a path and the search resumes on the next step.
            c->dest_area = nullptr;
        }
        return 0;
    }
    landai_path_offline_test(c);
    // The path belongs to the area it was searched in and is useless in another. The next step
    // looks for a new one.
    if (c->path_area != c->area) {
        landai_path_drop(c);
        return 0;
    }
    // Dropping the path alone would lead back to the same obstacle, so the destination goes too.
    // Clearing stuck_time gives the new path its own full 5 s.
    if (c->stuck_time > 5.0f) {
        landai_path_drop(c);
        c->dest_area = nullptr;
        c->stuck_time = 0;
        return 0;
    }
    if (landai_path_advance(c)) {
        if (c->going_home)
            return landai_go(c, ENTER_GUARD);
        c->dest_area = nullptr;
        landai_path_drop(c);
    }
    return 0;
}

// Picks a point 2.5 away at a random heading and at the creature's own height. A heading of 0
// points along -z, a quarter turn along +x.
vec3 new_wander_target(landai_controller* c)
{
    const float a = TWO_PI * landai_random();
    const vec3& p = c->phys->position;
    c->wander_target = {p.x + 2.5f * std::sin(a), p.y, p.z - 2.5f * std::cos(a)};
    return c->wander_target;
}

}  // namespace

// The order of the checks is the order of priority: falling, being off the map, attacking,
// retreating, reacting to a hit, looking around, and only then walking the path.
int lurking_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (!c->on_ground)
        return landai_go(c, ENTER_FALLING);
    if (landai_entering(c, ENTER_LURKING))
        landai_path_drop(c);
    landai_map_locate(c);
    if (c->area) {
        // RETRAIN walks back to this cell when the creature has left the map, so it is refreshed
        // on every step spent in an area.
        c->last_area = c->area;
        c->last_cell[0] = c->cell[0];
        c->last_cell[1] = c->cell[1];
    } else if (c->last_area) {
        return landai_go(c, ENTER_RETRAIN);
    }
    if (c->lurk_timer == 0 && may_attack(c) && landai_hero_reachable(c))
        return landai_go(c, ENTER_ATTACK);
    if (wants_retreat(c))
        return landai_go(c, ENTER_RETREAT);
    // The 8 to 12 s started here take effect once the hit is over: they let a scared creature
    // attack through may_attack and make a hesitant one retreat through wants_retreat.
    if (c->hit_pending) {
        if (pr.behavior == BEHAVIOR_SCARED)
            c->scared_timer = 8 + 4 * landai_random();
        else if (pr.behavior == BEHAVIOR_HESITANT)
            c->hesitant_timer = 8 + 4 * landai_random();
        return landai_go(c, ENTER_HIT);
    }
    if (c->lurk_timer == 0) {
        c->look_timer = std::max(0.0f, c->look_timer - dt);
        if (c->look_timer == 0 && !c->near_wall && !c->against_wall && has_messages(c->anims[ANIM_LOOK]) &&
            !c->going_home)
            return landai_go(c, ENTER_LOOK);
    }
    if (lurk_path(c))
        return 1;
    c->path_pause = std::max(0.0f, c->path_pause - dt);
    // Gives up a path whose current target lies within 1.5 of the hero. The pause of 3.5 s keeps
    // the replacement from being dropped at once when it leads past the hero as well.
    if (c->path_pause == 0 && c->target_set && c->path_index > 0 &&
        landai_dist(c->target, landai_hero()->position) <= 1.5f) {
        landai_path_drop(c);
        c->dest_area = nullptr;
        c->path_pause = 3.5f;
    }
    // Without a path the creature stays where it is.
    if (c->path_count == 0)
        c->target = p->position;
    c->gait_request = GAIT_WALK;
    landai_move_to_target(c, out, dt, pr.yaw_velocity, 0, 0, 1);
    if (landai_turn_check(c, dt))
        return 1;
    // WTURN needs both turning animations, 3 units of free space and a gap of at least 40 degrees
    // (0.698132 radians). A smaller gap would be refused there straight away.
    if (c->target_set && has_messages(c->anims[ANIM_WALK_LEFT]) && has_messages(c->anims[ANIM_WALK_RIGHT]) &&
        c->forward_dist >= c->own_radius + 3.0f && c->yaw_gap >= 0.698132f && landai_is_walking(c) &&
        c->leg_dist2 >= 0.25f)
        return landai_go(c, ENTER_WTURN);
    return 0;
}

// Heads for the last known cell. After 2 s without progress it switches to a random nearby point
// and, having reached that, tries the cell again. Any area met on the way ends the state.
int retrain_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    if (c->hit_pending)
        return landai_go(c, ENTER_HIT);
    if (!c->on_ground)
        return landai_go(c, ENTER_FALLING);
    if (landai_entering(c, ENTER_RETRAIN)) {
        landai_stop(c);
        c->wander = 0;
        c->stuck_time = 0;
        c->gait_request = GAIT_WALK;
    }
    landai_map_locate(c);
    if (c->area)
        return landai_go(c, ENTER_LURKING);
    if (c->wander) {
        if (c->stuck_time >= 2.0f) {
            new_wander_target(c);
            c->stuck_time = 0;
        }
        // 0.0625 is 0.25 squared.
        if (landai_dist2(c->wander_target, p->position) <= 0.0625f) {
            c->wander = 0;
            c->stuck_time = 0;
        }
    }
    // A separate test rather than an else, so that a creature which has just reached its wander
    // point aims for the last cell in the same step.
    if (!c->wander) {
        if (c->stuck_time >= 2.0f) {
            c->wander = 1;
            new_wander_target(c);
            c->stuck_time = 0;
        } else if (c->last_area) {
            c->target = landai_cell_point(c->last_area, c->last_cell);
        }
    }
    if (c->wander)
        c->target = c->wander_target;
    landai_move_to_target(c, out, dt, c->p.yaw_velocity, 0, 0, 1);
    return 0;
}

// Works in two phases. While turning is 0 the creature walks on and waits for a fitting point of
// its walk; then the animation plays and the heading is turned along with it.
int wturn_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const landai_params& pr = c->p;
    if (c->hit_pending) {
        landai_stop_anim(c);
        return landai_go(c, ENTER_HIT);
    }
    if (landai_entering(c, ENTER_WTURN))
        c->turning = 0;
    const int m = landai_mode();
    if (!c->turning) {
        c->gait_request = GAIT_WALK;
        landai_move_to_target(c, out, dt, pr.yaw_velocity, 0, 0, 1);
        if (c->yaw_gap < 40 * DEGREE) {
            // Given up: LURKING takes over from the next substep.
            c->state = ENTER_LURKING;
            return 0;
        }
        const bool wide = c->yaw_gap >= 75 * DEGREE;
        // A right turn can start in mode 1 only and a left turn in mode 3 only. In other modes the
        // creature keeps walking towards its target until the mode comes round.
        if (m == 1 && c->yaw_sign > 0) {
            landai_play_kind(c, wide ? ANIM_WALK_RIGHT : ANIM_SWALK_RIGHT);
            c->turning = 1;
        } else if (m == 3 && c->yaw_sign < 0) {
            landai_play_kind(c, wide ? ANIM_WALK_LEFT : ANIM_SWALK_LEFT);
            c->turning = 1;
        }
        return 0;
    }
    if (m == 80) {
        // The gap measured when the turn started: rate and animation speed
        // stay constant, and the whole gap is turned when the animation ends.
        float step, fps;
        // 2.094395 is 120 degrees per second, and 1.169371 is 67 degrees. A gap of 90 degrees
        // takes 0.75 s, and the animation is played at a speed that fits its frames into that
        // time. Smaller gaps are spread over a fixed 0.55 s.
        if (c->yaw_gap >= 1.169371f) {
            step = dt * 2.094395f;
            fps = pr.walking_turn_frames / (c->yaw_gap / 2.094395f);
        } else {
            // The limit of 1 keeps a very long step from turning past the gap.
            step = c->yaw_gap * std::min(dt / 0.55f, 1.0f);
            fps = pr.walking_turn_frames / 0.55f;
        }
        if (Geom_Anim_List* list = landai_anims())
            anim_list_set_fps(list, fps);
        landai_set_yaw(c, fmod_positive(c->yaw + step * c->yaw_sign, TWO_PI));
        landai_drive(c, out, p, 0.6f, pr.walk_max_velocity, pr.max_force);
        return 0;
    }
    // The turn is over and the corner counts as passed. If it was the last one, the destination is
    // forgotten as well; otherwise LURKING searches for a fresh path to the same destination from
    // here.
    if (m == 81) {
        landai_play_kind(c, c->yaw_sign <= 0 ? ANIM_WALK2 : ANIM_WALK0);
        c->path_index += 1;
        if (c->path_index >= c->path_count)
            c->dest_area = nullptr;
        c->path_count = 0;
        return landai_go(c, ENTER_LURKING);
    }
    return 0;
}

int wforwd_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    if (landai_entering(c, ENTER_WFORWD)) {
        if (c->gait_request == GAIT_NOTHING)
            landai_stop(c);
        c->gait_request = GAIT_WALK;
        // Starting from the present value means that only a landing made during this state
        // triggers the stop below.
        c->was_on_ground = c->on_ground;
    }
    if (c->on_ground) {
        if (!c->was_on_ground)
            landai_stop_now(c);
        landai_map_locate(c);
        if (c->area) {
            // Time spent stuck here must not count towards the 5 s after which LURKING drops a
            // path.
            c->stuck_time = 0;
            return landai_go(c, ENTER_LURKING);
        }
        // Straight on: a target far ahead along the heading.
        c->target = vadd(p->position, vec3{10 * std::sin(c->yaw), 0, -10 * std::cos(c->yaw)});
        landai_move_to_target(c, out, dt, c->p.yaw_velocity, 0, 0, 0);
    }
    c->was_on_ground = c->on_ground;
    return 0;
}
