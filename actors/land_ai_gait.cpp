// The land creature's animation: sending its message lists to its body
// and the gait driver that chains stand, walk, run and run-punch by the
// animation modes the animations report.
#include "actors/creature_anim.h"
#include "actors/land_ai.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "actors/attack.h"
#include "actors/player.h"
#include "core/exit.h"
#include "core/oat.h"
#include "core/random.h"
#include "world/bodies/anim_list.h"
#include "world/bodies/body.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"
#include "world/world.h"

// Works on world.current_object, not on a controller, so the creature must be the current object
// whenever the gait code runs. Null when there is no object, no body or no list.
Geom_Anim_List* landai_anims()
{
    object_base* o = world.current_object;
    if (!o || !o->ops->get_body)
        return nullptr;
    body* b = o->ops->get_body(o);
    return b ? b->anims : nullptr;
}

int landai_mode()
{
    Geom_Anim_List* list = landai_anims();
    // The -1 for a missing list is neither 0 nor a waiting mode, so the transitions below take it
    // as their end.
    return list ? anim_list_get_mode(list, nullptr, nullptr) : -1;
}

void landai_set_mode(int mode)
{
    if (Geom_Anim_List* list = landai_anims())
        anim_list_set_mode(list, mode);
}

namespace {

void set_fps(float fps)
{
    if (Geom_Anim_List* list = landai_anims())
        anim_list_set_fps(list, fps);
}

int message_weight(const object_message& m)
{
    return std::max(1, oat_get_int(m.params, "WEIGHT", 1, INT_MIN, LANDAI_MAX_WEIGHT));
}

}  // namespace

// Ends any running attack before anything else, even for an empty list. Then it sends one message:
// the PLAY_FIRST one on first use, the next in turn for an ordered list, or a random one by
// weight.
void Send_Message_List(landai_controller* c, anim_message_list* list)
{
    landai_end_attack(c);
    if (!list || list->count == 0)
        return;
    if (list->last == -1) {
        for (int i = 0; i < list->count; ++i) {
            if (oat_get_bool(list->messages[i].params, "PLAY_FIRST", 0)) {
                list->last = list->first = i;
                anim_message_deliver(list->messages[i]);
                return;
            }
        }
        // Without a PLAY_FIRST message the list plays on as below.
    }
    if (list->in_order) {
        // From -1 this starts at index 0, and it wraps at the end: with three messages, 2 is
        // followed by 0. After a PLAY_FIRST at index 1 it goes on with 2.
        list->last = (list->last + 1) % list->count;
        anim_message_deliver(list->messages[list->last]);
        return;
    }
    std::vector<int> w(static_cast<size_t>(list->count));
    // A long list of heavy messages adds up past the int range: the sum
    // stops at it.
    int64_t sum = 0;
    for (int i = 0; i < list->count; ++i) {
        w[static_cast<size_t>(i)] = message_weight(list->messages[i]);
        // Needs more than one message, since a lone one would leave a sum of 0 and nothing to
        // pick.
        if (list->count > 1 && i == list->last && oat_get_bool(list->messages[i].params, "NO_REPEAT", 0))
            w[static_cast<size_t>(i)] = 0;
        sum += w[static_cast<size_t>(i)];
    }
    const int r = random_int(int(std::min<int64_t>(sum, INT_MAX)));
    int64_t running = 0;
    for (int i = 0; i < list->count; ++i) {
        running += w[static_cast<size_t>(i)];
        // With weights 1 and 3, r = 0 picks the first message and r = 1 to 3 the second. The
        // strict comparison keeps a message of weight 0 from being chosen.
        if (running > r) {
            list->last = i;
            anim_message_deliver(list->messages[i]);
            return;
        }
    }
    graceful_exit("landai: Send_Message_List failed!\n");
}

// The mode is cleared before the new message goes out, so that a value left by the old animation
// isn't read as progress of the new one. The kind changes even when its list is empty.
void landai_play_kind(landai_controller* c, int kind)
{
    landai_set_mode(0);
    c->gait_kind = static_cast<uint8_t>(kind);
    Send_Message_List(c, &c->anims[kind]);
}

void landai_stop_anim(landai_controller* c)
{
    c->gait_kind = ANIM_NONE;
    c->gait_request = GAIT_NOTHING;
    landai_end_attack(c);
}

bool landai_is_walking(const landai_controller* c)
{
    // Depends on the walk kinds being consecutive in the enum.
    return c->gait_kind >= ANIM_WALK0 && c->gait_kind <= ANIM_WALK3;
}

bool landai_is_running(const landai_controller* c)
{
    return (c->gait_kind >= ANIM_RUN0 && c->gait_kind <= ANIM_RUN3) || c->gait_kind == ANIM_RUN_PUNCH;
}

void landai_pop_to_walk(landai_controller* c, float fraction)
{
    // Along the heading yaw + pi, against the facing that the jumps and
    // the punch retract push along; the creatures' data is tuned to it.
    vec3& v = c->phys->velocity;
    v.x = -fraction * c->p.walk_max_velocity * std::sin(c->yaw);
    v.z = fraction * c->p.walk_max_velocity * std::cos(c->yaw);
    landai_play_kind(c, random_int(2) ? ANIM_WALK2 : ANIM_WALK0);
    // Without this a leftover GAIT_STOP would end the walk at the next update.
    c->gait_request = GAIT_WALK;
}

namespace {

// Leaves standing on a walk request, through a start animation if there is one. In that case the
// speed stays 0 until start_walk_update sees mode 28; without one, walking begins at full speed.
void stand_update(landai_controller* c)
{
    c->speed = 0;
    if (c->gait_request != GAIT_WALK)
        return;
    const bool right = has_messages(c->anims[ANIM_STD2WLKR]);
    const bool left = has_messages(c->anims[ANIM_STD2WLKL]);
    if (right && left) {
        landai_play_kind(c, random_int(2) == 1 ? ANIM_STD2WLKL : ANIM_STD2WLKR);
    } else if (right || left) {
        landai_play_kind(c, right ? ANIM_STD2WLKR : ANIM_STD2WLKL);
    } else {
        c->speed = c->p.walk_max_velocity;
        landai_play_kind(c, random_int(2) ? ANIM_WALK2 : ANIM_WALK0);
    }
}

void start_walk_update(landai_controller* c, int m, int wait_mode, int next)
{
    if (m == 0 || m == wait_mode)
        return;
    if (m == 28) {
        landai_set_mode(0);
        // With the defaults 2.5 * 0.8 = 2.0. Clearing the mode lets this happen once while the
        // animation plays on.
        c->speed = c->p.walk_max_velocity * c->p.stand_to_walk_speed;
        return;
    }
    landai_play_kind(c, next);
}

void walk_update(landai_controller* c, int m)
{
    const landai_params& p = c->p;
    if (c->gait_request == GAIT_STOP) {
        if (has_messages(c->anims[ANIM_RWLK2STD]) && has_messages(c->anims[ANIM_LWLK2STD]))
            landai_play_kind(c, m <= 2 ? ANIM_RWLK2STD : m <= 4 ? ANIM_LWLK2STD : ANIM_STAND);
        else
            landai_play_kind(c, ANIM_STAND);
        c->speed = 0;
    } else if (c->gait_request == GAIT_RUN || c->gait_request == GAIT_RUN_PUNCH) {
        if (m >= 5) {
            landai_play_kind(c, ANIM_RUN0);
            // The transitions start just as the mode turns to 4 or 2, which last_mode tells; a
            // creature already in that mode walks on until the next one.
            c->speed = p.run_max_velocity;
        } else if (c->last_mode != 4 && m == 4 && has_messages(c->anims[ANIM_LDWLK2RUN])) {
            landai_play_kind(c, ANIM_LDWLK2RUN);
            c->speed = p.walk_to_run_max_velocity;
        } else if (c->last_mode != 2 && m == 2 && has_messages(c->anims[ANIM_RDWLK2RUN])) {
            landai_play_kind(c, ANIM_RDWLK2RUN);
            c->speed = p.walk_to_run_max_velocity;
        }
    }
    // Asked again because the branches above may have left walking, and their speed must not be
    // overwritten.
    if (landai_is_walking(c)) {
        c->speed = p.walk_max_velocity;
        // Playback follows the measured speed: 2.04 / 1.02 * 25 gives 50 fps, while 0.2 gives 4.9
        // and is raised to the minimum of 9.
        set_fps(std::max(c->speed_measure / p.walk_base_speed * p.walk_base_fps, p.min_walk_fps));
    }
}

void run_speed(landai_controller* c)
{
    const landai_params& p = c->p;
    c->speed = p.run_max_velocity;
    set_fps(std::max(c->speed_measure / p.run_base_speed * p.run_base_fps, p.min_run_fps));
}

void run_update(landai_controller* c, int m)
{
    if (c->gait_request == GAIT_STOP) {
        if (m == 0)
            landai_play_kind(c, ANIM_RWLK2STD);
        else if (m < 5 || m > 8)
            landai_play_kind(c, ANIM_STAND);
        else
            landai_play_kind(c, m <= 6 ? ANIM_RWLK2STD : ANIM_LWLK2STD);
        c->speed = 0;
    } else if (c->gait_request == GAIT_WALK) {
        // Modes 6 and 8 leave this at -1, so the creature keeps running until a mode that has a
        // way into walking.
        int next = -1;
        if (m == 0 || m == 5)
            next = ANIM_FRUN2WLK;
        else if (m == 7)
            next = ANIM_LRUN2WLK;
        else if (m < 5 || m > 8)
            next = ANIM_WALK0;
        if (next >= 0) {
            landai_play_kind(c, next);
            c->speed = c->p.walk_max_velocity * 1.2f;
        }
    } else if (c->gait_request == GAIT_RUN_PUNCH && m == 5) {
        landai_play_kind(c, ANIM_RUN_PUNCH);
    }
    // Still true after a change to the run punch, which counts as running.
    if (landai_is_running(c))
        run_speed(c);
}

void run_punch_update(landai_controller* c, int m)
{
    const float walk = c->p.walk_max_velocity * 1.2f;
    if (c->gait_request == GAIT_STOP) {
        landai_end_attack(c);
        landai_play_kind(c, ANIM_STAND);
        c->speed = 0;
    } else if (c->gait_request == GAIT_WALK) {
        landai_end_attack(c);
        landai_play_kind(c, ANIM_WALK0);
        c->speed = walk;
    }
    if (c->gait_kind != ANIM_RUN_PUNCH)
        return;
    // A punch that has been stuck against the hero for 0.08 is given up for a walk, and the
    // request is changed with it.
    if (c->stuck_time >= 0.08f && c->touching_hero) {
        landai_end_attack(c);
        landai_play_kind(c, ANIM_WALK0);
        c->gait_request = GAIT_WALK;
        c->speed = walk;
        return;
    }
    // Mode 201 opens the attack, 202 closes it and 203 returns to running. The first two clear the
    // mode so that each acts once; mode 0 then keeps the run speed going.
    switch (m) {
    case 0:
    case 200: run_speed(c); break;
    case 201:
        landai_start_attack(c, &c->p.run_punch_part, landai_hero_sound(PUNCH_IMPACT_SOUND));
        landai_set_mode(0);
        break;
    case 202:
        landai_end_attack(c);
        landai_set_mode(0);
        break;
    case 203:
        landai_end_attack(c);
        landai_play_kind(c, ANIM_RUN0);
        c->gait_request = GAIT_RUN;
        break;
    default: break;
    }
}

}  // namespace

// One step of the driver: measure the speed, read the mode, let the current kind act on both, then
// record the mode for the next step.
void landai_gait_update(landai_controller* c, float dt)
{
    c->time_in_kind += dt;
    if (c->hit_timer <= 0) {
        const vec3& v = c->phys->velocity;
        float largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        // The mean of the length and the largest component: a velocity of 3, 0, 4 gives (5 + 4) /
        // 2 = 4.5. It is held while hit_timer runs.
        c->speed_measure = 0.5f * (vec3_length(v) + largest);
    }
    const int m = landai_mode();
    const uint8_t before = c->gait_kind;
    switch (c->gait_kind) {
    case ANIM_NONE:
        landai_play_kind(c, ANIM_STAND);
        // Called at once, so that a waiting walk request isn't delayed by an update.
        stand_update(c);
        break;
    case ANIM_STAND: stand_update(c); break;
    case ANIM_STD2WLKR: start_walk_update(c, m, 12, ANIM_WALK0); break;
    case ANIM_STD2WLKL: start_walk_update(c, m, 10, ANIM_WALK2); break;
    case ANIM_WALK0:
    case ANIM_WALK1:
    case ANIM_WALK2:
    case ANIM_WALK3: walk_update(c, m); break;
    case ANIM_RWLK2STD:
        if (m != 0 && m != 14)
            landai_play_kind(c, ANIM_STAND);
        break;
    case ANIM_LWLK2STD:
        if (m != 0 && m != 16)
            landai_play_kind(c, ANIM_STAND);
        break;
    case ANIM_LDWLK2RUN:
        if (m != 0 && m != 18)
            landai_play_kind(c, ANIM_RUN0);
        break;
    case ANIM_RDWLK2RUN:
        if (m != 0 && m != 20)
            landai_play_kind(c, ANIM_RUN2);
        break;
    case ANIM_RUN0:
    case ANIM_RUN1:
    case ANIM_RUN2:
    case ANIM_RUN3: run_update(c, m); break;
    case ANIM_FRUN2WLK:
        if (m != 0 && m != 22)
            landai_play_kind(c, ANIM_WALK1);
        break;
    case ANIM_LRUN2WLK:
        if (m != 0 && m != 24)
            landai_play_kind(c, ANIM_WALK3);
        break;
    case ANIM_RUN_PUNCH: run_punch_update(c, m); break;
    // Kinds the gait doesn't drive, such as a jump, fall back to standing if they are still set
    // here.
    default:
        landai_play_kind(c, ANIM_STAND);
        c->speed = 0;
        break;
    }
    // Read again, since landai_play_kind may have cleared the mode since m was taken.
    c->last_mode = landai_mode();
    if (c->gait_kind != before)
        c->time_in_kind = 0;
}
