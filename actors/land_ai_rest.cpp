// The land creature at rest: asleep, waking, guarding its home spot,
// looking around, turning on the spot, falling, and the animation test.
#include "actors/land_ai.h"

#include <algorithm>
#include <cmath>

#include "actors/player.h"
#include "core/exit.h"
#include "world/bodies/anim_list.h"
#include "world/physics/phys_object.h"

namespace {

// A pending hit stops the creature and sends it to HIT.
bool hit_check(landai_controller* c)
{
    if (!c->hit_pending)
        return false;
    // The state is written here directly, so callers must return 1 at once and not run the rest of
    // their frame. hit_pending stays set until hit_state clears it on entry.
    landai_stop_now(c);
    c->state = ENTER_HIT;
    return true;
}

// One step of an animated turn: turn_gap spread over TURN_FRAMES frames
// of the animation.
void turn_step(landai_controller* c, float dt)
{
    Geom_Anim_List* list = landai_anims();
    const float fps = list ? anim_list_get_fps(list) : 0;
    // Without an animation list the rate is 0; leaving here avoids dividing by it or by a zero
    // turn_frames.
    if (fps == 0 || c->p.turn_frames == 0)
        return;
    // turn_gap must remain the gap measured at the start, as each step is a share of the whole:
    // 1.5 radians over 15 frames at 30 fps is half a second, so a dt of 0.1 turns 0.3. Nothing
    // here stops at the goal; the end of the animation ends the turn.
    landai_set_yaw(
        c, fmod_positive(c->yaw + c->turn_gap / (c->p.turn_frames / fps) * dt * c->turn_sign, TWO_PI));
}

void start_turn_animation(landai_controller* c)
{
    landai_play_kind(c, c->turn_sign < 0 ? ANIM_TURN_LEFT : ANIM_TURN_RIGHT);
    // This flag sends the calling state into its turning branch on the following frames.
    c->turning = 1;
}

// Chooses the first waking state: guarding needs a home area as well as guard_mode, a home area
// alone leads to lurking, and without one the creature goes to ENTER_WFORWD.
int end_wake_up(landai_controller* c)
{
    if (c->home_area && c->p.guard_mode)
        return landai_go(c, ENTER_GUARD);
    if (c->home_area)
        return landai_go(c, ENTER_LURKING);
    return landai_go(c, ENTER_WFORWD);
}

}  // namespace

// Loops the sleep animation, starting it again on mode 61, until a wake-up is requested. A mode
// other than 0, 60 or 61 is treated as a broken animation and stops the program.
int sleep_state(landai_controller* c, controller_output*, phys_object*, float)
{
    if (landai_entering(c, ENTER_SLEEP)) {
        landai_set_mode(0);
        // The messages are sent directly here, so the gait kind has to be recorded by hand.
        c->gait_kind = ANIM_SLEEP;
        Send_Message_List(c, &c->anims[ANIM_SLEEP]);
    }
    // A request made in the air waits for the ground, because waking records the position as home.
    if (c->wake_up_request && c->on_ground)
        return landai_go(c, ENTER_WAKE_UP);
    switch (landai_mode()) {
    case 0:
    case 60: return 0;
    case 61: landai_play_kind(c, ANIM_SLEEP); return 0;
    default: graceful_exit("sleep_state: anim_mode is bad\n");
    }
}

// Makes the spot where the creature wakes its home, then plays the waking animation, if it has
// one, until mode 64.
int wake_up_state(landai_controller* c, controller_output*, phys_object* p, float)
{
    if (landai_entering(c, ENTER_WAKE_UP)) {
        c->home = p->position;
        // The area and cell must be located before they are copied as home.
        landai_map_locate(c);
        c->home_area = c->area;
        c->home_cell[0] = c->cell[0];
        c->home_cell[1] = c->cell[1];
        // Guarding is switched off in the parameters themselves, so end_wake_up will not choose a
        // guard state that has no place or no animation.
        if (!c->home_area || !has_messages(c->anims[ANIM_GUARD]))
            c->p.guard_mode = 0;
        c->home_yaw = c->yaw;
        if (!has_messages(c->anims[ANIM_WAKE_UP]))
            return end_wake_up(c);
        landai_play_kind(c, ANIM_WAKE_UP);
    }
    switch (landai_mode()) {
    case 63: landai_play_kind(c, ANIM_WAKE_UP); return 0;
    case 64: return end_wake_up(c);
    default: return 0;
    }
}

// Brings the creature to a stand, turns it back to its home heading and then loops the guard
// animation. The hero is looked for only during that loop, not while halting or turning.
int guard_state(landai_controller* c, controller_output* out, phys_object*, float dt)
{
    if (hit_check(c))
        return 1;
    if (landai_entering(c, ENTER_GUARD)) {
        landai_stop(c);
        landai_map_locate(c);
        // The last known place is overwritten only by a valid one, so being off the map keeps the
        // older record.
        if (c->area) {
            c->last_area = c->area;
            c->last_cell[0] = c->cell[0];
            c->last_cell[1] = c->cell[1];
        }
        c->turning = 0;
        c->lurk_timer = 0;
        c->anims[ANIM_GUARD].last = -1;
    }
    if (c->turning) {
        switch (landai_mode()) {
        case 0:
        case 55:
        case 57: break;
        case 56: turn_step(c, dt); break;
        case 58:
            // The animated steps depend on frame times and rarely add up exactly, so the heading
            // is set outright at the end.
            landai_set_yaw(c, c->home_yaw);
            c->turning = 0;
            landai_play_kind(c, ANIM_GUARD);
            break;
        default: graceful_exit("guard_state: anim_mode is bad\n");
        }
        return 0;
    }
    if (c->gait_kind == ANIM_GUARD) {
        // The attack check comes before the mode switch, so the creature need not finish its
        // animation to react.
        if (landai_hero_reachable(c)) {
            landai_stop_now(c);
            return landai_go(c, ENTER_ATTACK);
        }
        switch (landai_mode()) {
        case 0:
        case 50: return 0;
        case 51: landai_play_kind(c, ANIM_GUARD); return 0;
        default: graceful_exit("guard_state: anim_mode is bad\n");
        }
    }
    // Slowing down can take several frames; the code below runs once the stand has begun.
    if (c->gait_kind != ANIM_STAND) {
        landai_halt(c, out, dt);
        return 0;
    }
    landai_set_mode(0);
    landai_stop_anim(c);
    landai_angle_gap(c->yaw, c->home_yaw, &c->turn_gap, &c->turn_sign);
    // The gap is converted to degrees: 0.1 radians is 5.7 and is turned, 0.08 is 4.6 and is left
    // as it is. Both turn animations are required, whichever side is needed.
    if (c->turn_gap / (PI / 180.0f) > 5 && has_messages(c->anims[ANIM_TURN_LEFT]) &&
        has_messages(c->anims[ANIM_TURN_RIGHT]))
        start_turn_animation(c);
    else
        landai_play_kind(c, ANIM_GUARD);
    return 0;
}

// Halts, plays the look animation under mode 34 and returns to lurking when the mode becomes 35.
int look_state(landai_controller* c, controller_output* out, phys_object*, float dt)
{
    if (hit_check(c))
        return 1;
    if (landai_entering(c, ENTER_LOOK))
        landai_stop(c);
    const int m = landai_mode();
    if (m == 35) {
        // A draw of 0.5 sets 7.5.
        c->look_timer = 5 + 5 * landai_random();
        landai_stop_now(c);
        c->stuck_time = 0;
        return landai_go(c, ENTER_LURKING);
    }
    if (m == 34)
        return 0;
    if (c->gait_kind != ANIM_STAND) {
        landai_halt(c, out, dt);
        return 0;
    }
    landai_stop_anim(c);
    // Mode 34 is set before the messages are sent, so the next frame sees the look as running and
    // does not start it again.
    landai_set_mode(34);
    Send_Message_List(c, &c->anims[ANIM_LOOK]);
    return 0;
}

// Turns on the spot with an animation, after coming to a stand. The gap and side are copied on
// entry from the last steering step, because halting below measures yaw_gap and yaw_sign anew.
int turn_state(landai_controller* c, controller_output* out, phys_object*, float dt)
{
    if (hit_check(c))
        return 1;
    if (landai_entering(c, ENTER_TURN)) {
        landai_stop(c);
        c->lurk_timer = 0;
        c->turning = 0;
        c->iturn_timer = 1.6f;
        c->turn_goal = c->target_yaw;
        c->turn_gap = c->yaw_gap;
        c->turn_sign = c->yaw_sign;
    }
    if (c->turning) {
        switch (landai_mode()) {
        case 0:
        case 55:
        case 57: return 0;
        case 56: turn_step(c, dt); return 0;
        case 58:
            landai_stop_now(c);
            c->stuck_anchor = {LANDAI_FAR, LANDAI_FAR, LANDAI_FAR};
            return landai_go(c, c->p.mboss_mode ? ENTER_MBOSS : ENTER_LURKING);
        default: graceful_exit("turn_state: anim_mode is bad\n");
        }
    }
    if (c->gait_kind == ANIM_STAND) {
        landai_set_mode(0);
        landai_stop_anim(c);
        start_turn_animation(c);
    } else {
        landai_halt(c, out, dt);
    }
    return 0;
}

// Turns without an animation, in equal steps on new frames, then lurks again.
int iturn_state(landai_controller* c, controller_output* out, phys_object* p, float)
{
    if (hit_check(c))
        return 1;
    if (landai_entering(c, ENTER_ITURN)) {
        float gap, sign;
        landai_angle_gap(c->yaw, c->target_yaw, &gap, &sign);
        // Whole steps, at least one, whatever INSTANT_TURNING_FRAMES says.
        c->iturn_steps = gap > 0.349066f ? std::max(1, static_cast<int>(c->p.instant_turning_frames)) : 1;
        c->iturn_count = 0;
        // A gap of 1.2 radians over 4 steps gives 0.3 each. The first is taken on entry and three
        // more follow.
        c->iturn_step = sign * gap / static_cast<float>(c->iturn_steps);
        landai_set_yaw(c, fmod_positive(c->yaw + c->iturn_step, TWO_PI));
        out->force = {0, 0, 0};
        // The impulse cancels the present velocity, so the creature does not slide while it turns.
        landai_halt_impulse(out, p);
        return 0;
    }
    if (!c->new_frame)
        return 0;
    c->iturn_count += 1;
    // The last count turns no further step; it sets the exact goal, which removes rounding from
    // the sum of steps.
    if (c->iturn_count >= c->iturn_steps) {
        landai_set_yaw(c, c->target_yaw);
        // The delay varies around iturn_delay: a draw of 0 gives 0.2 less, a draw of 0.5 the value
        // itself.
        c->iturn_timer = c->p.iturn_delay - 0.2f + 0.4f * landai_random();
        c->stuck_anchor = {LANDAI_FAR, LANDAI_FAR, LANDAI_FAR};
        return landai_go(c, ENTER_LURKING);
    }
    landai_set_yaw(c, fmod_positive(c->yaw + c->iturn_step, TWO_PI));
    return 0;
}

// Waits for the ground with the animation stopped, and handles two ways of being held up: resting
// against the hero and leaning on a wall.
int falling_state(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    if (c->hit_pending)
        return landai_go(c, ENTER_HIT);
    if (landai_entering(c, ENTER_FALLING)) {
        // A rate of 0 freezes the pose for the fall.
        if (Geom_Anim_List* list = landai_anims())
            anim_list_set_fps(list, 0);
        c->pushing = 0;
        c->hit_timer = 0;
    }
    if (c->on_ground) {
        landai_stop_now(c);
        return landai_go(c, ENTER_LURKING);
    }
    if (c->touching_hero) {
        // Scaled by mass, so the extra downward acceleration is 60 for any creature.
        out->force = {0, -60 * p->mass, 0};
        landai_turn_to_hero(c, dt, c->p.attack_yaw_velocity);
        if (c->chosen_punch == -1)
            landai_choose_punch(c);
        // The punch may start in mid-air, but only once the hero is within that punch's own yaw
        // tolerance.
        if (c->chosen_punch != -1 && std::fabs(landai_yaw_to_hero(c)) <= c->punches[c->chosen_punch].yaw_tol)
            return landai_go(c, ENTER_PUNCH);
    }
    // Being stuck for 0.3 seconds starts the push, and the flag then keeps it going while the wall
    // is touched, even if stuck_time drops again. This force replaces the one set above for the
    // hero.
    if ((c->pushing || c->stuck_time >= 0.3f) && c->wall_now) {
        c->pushing = 1;
        out->force = {0, -80 * p->mass, 0};
    }
    return 0;
}

// Plays the first punch over and over: 51 opens its attack, 52 closes it, and 53 closes it and
// sends the messages again. Each handled mode is set back to 0 so it acts once.
int animtst_state(landai_controller* c, controller_output*, phys_object*, float)
{
    landai_punch* punch = c->punch_count > 0 ? &c->punches[0] : nullptr;
    anim_message_list* list = punch ? &punch->anim_messages : nullptr;
    if (landai_entering(c, ENTER_ANIMTST)) {
        landai_set_mode(0);
        Send_Message_List(c, list);
    }
    const int m = landai_mode();
    switch (m) {
    case 51:
        if (punch)
            landai_start_attack(c, &punch->part, landai_hero_sound(PUNCH_IMPACT_SOUND));
        landai_set_mode(0);
        break;
    case 52:
        landai_end_attack(c);
        landai_set_mode(0);
        break;
    case 53:
        landai_end_attack(c);
        landai_set_mode(0);
        Send_Message_List(c, list);
        break;
    case 0:
    case 50: break;
    default: graceful_exitf("landai: unexpected anim mode %i in punch_state!\n", m);
    }
    return 0;
}
