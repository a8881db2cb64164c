// The player's body animation and its footstep and rope-climb sounds.
#include "actors/playerfx.h"

#include <cmath>

#include "actors/actors_state.h"
#include "actors/player.h"
#include "core/random.h"
#include "core/maths.h"
#include "world/bodies/body.h"
#include "world/camera.h"
#include "world/physics/gravity.h"
#include "world/physics/physics.h"
#include "world/physics/rope.h"
#include "world/sound/sound_table.h"
#include "world/world.h"

namespace {

// The 2/7 in gait_rate is 1 over this value, so the two must change together.
constexpr float FULL_SPEED = 3.5f;
constexpr float FOOTSTEP_COOLDOWN = 0.3f;

// Remembers the animations chosen last, so that they are selected again only on a change. At most
// one of last_forward and last_strafe is nonzero.
struct fx_state {
    int last_forward = 0;
    int last_strafe = 0;
    // The half of the cycle that sounded last, 0 or 1; -1 lets either half sound next.
    int footstep_flag = -1;
    int body_anim = -1;
    // Seconds since the last footstep; -1 means the next one may play.
    float footstep_timer = -1.0f;
    int arms_anim = -1;
    int float_flag = 0;
};
fx_state fx;

void show(body* b) { b->flags |= BODY_VISIBLE; }
void hide(body* b) { b->flags &= ~BODY_VISIBLE; }

Geom_Anim_List* anims(body* b) { return b->anims; }

void set_rate(body* b, float fps)
{
    if (b->anims->current)
        b->anims->current->rate = fps;
}

float frame_count(body* b)
{
    // last_frame is itself a frame of the animation, hence the 1 added.
    return b->anims->current ? static_cast<float>(b->anims->current->last_frame + 1) : 0.0f;
}

// Selects animation n from the frame with the hold flag on.
void select_from(body* b, int n, float frame)
{
    anim_list_select(anims(b), n);
    // Set after the selection, so that this start frame is the one that stays.
    anims(b)->frame = frame;
    anims(b)->clamp = 1;
    fx.body_anim = n;
}

// Rounds to the nearest whole demand, halves away from zero: 0.4 gives 0 and 0.5 gives 1.
int round_demand(float v) { return static_cast<int>(std::lround(v)); }

// Sets the frame straight from the attack timer instead of letting the animation play. It also
// forgets the remembered animation of the body it uses, so normal movement selects its own again
// afterwards.
void attack_pose(player_object* player)
{
    const player_attack_state& a = actors_state.player_attack;
    const attack_move& row = attack_table[a.kind];
    // The released durations set the pace even while the button is held. The fraction stops at 1,
    // so a longer held phase rests on its last frame.
    const float duration = row.released[a.phase];
    float f = duration > 0 ? a.timer / duration : 1.0f;
    f = std::fmax(0.0f, std::fmin(1.0f, f));
    const float end = static_cast<float>(row.end_frame);
    // With end_frame 5 and frame_count 10, the wind-up runs from 0 to 4.9999 and the recovery from
    // 5 to 14.9999. The small subtraction keeps each phase from touching the frame after its last.
    const float frame =
        a.phase == 1 ? f * (end - 0.0001f) : end + f * (static_cast<float>(row.frame_count) - 0.0001f);
    const bool punch = row.button == ATTACK_BUTTON_PUNCH;
    body* target = punch ? player->arms : player->main_body;
    Geom_Anim_List* list = anims(target);
    list->wrap = 0;
    anim_list_select(list, attack_anim_table[a.kind][a.side_flag]);
    (punch ? fx.arms_anim : fx.body_anim) = -1;
    // A rate of zero stops the body update from moving on from the frame set below.
    set_rate(target, 0);
    list->frame = frame;
    show(target);
}

void walk_footsteps(player_object* player, float frame)
{
    if (fx.footstep_timer != -1.0f)
        return;
    // The two windows are the parts of the walk cycle where a foot may sound. The upper limits lie
    // just above 20 and 40, so those exact frames still count.
    const bool first = frame >= 10.0f && frame < 20.000002f;
    const bool second = frame >= 30.0f && frame < 40.000004f;
    // A window that has sounded stays silent until the other one has, so a slow walk does not
    // repeat a step within one window.
    if ((fx.footstep_flag != 0 && first) || (fx.footstep_flag != 1 && second)) {
        const int which = random_int(2) ? DEFAULT_RIGHT_FOOTSTEP_SOUND : DEFAULT_LEFT_FOOTSTEP_SOUND;
        player_footstep_sound(player->sounds[which]);
        fx.footstep_timer = 0;
        fx.footstep_flag = first ? 0 : 1;
    }
}

void sidestep_footsteps(player_object* player, float frame)
{
    if (fx.footstep_timer != -1.0f)
        return;
    // Nothing sounds between frames 9 and 10, which separates the two steps.
    const bool first = frame >= 0.0f && frame <= 9.0f;
    const bool second = frame >= 10.0f && frame < 20.000002f;
    if ((fx.footstep_flag != 0 && first) || (fx.footstep_flag != 1 && second)) {
        player_footstep_sound(player->sounds[DEFAULT_LEFT_FOOTSTEP_SOUND]);
        fx.footstep_timer = 0;
        fx.footstep_flag = frame < 0.0f || frame > 9.0f ? 1 : 0;
    }
}

// Grows in line with speed up to the full rate: at 1.75 with a full rate of 50 it gives 25.
float gait_rate(float speed, float full) { return speed >= FULL_SPEED ? full : speed * 2.0f / 7.0f * full; }

// Brings the body to rest from whatever it was last doing. Later calls land in the STOP cases,
// which play the stopping animation out and then hold it.
void stand(body* b)
{
    Geom_Anim_List* list = anims(b);
    switch (fx.body_anim) {
    case BODY_ANIM_WALK: {
        // Each part of the walk cycle maps to a frame of a stopping animation, so the legs do not
        // jump: frame 12 enters STOP_RIGHT at 7, and frame 33 enters STOP_LEFT at 9 - 27 / 7 = 6
        // in whole numbers.
        const int n = static_cast<int>(list->frame);
        if (n >= 0 && n < 10)
            select_from(b, BODY_ANIM_STOP_LEFT, static_cast<float>(n));
        else if (n >= 10 && n < 20)
            select_from(b, BODY_ANIM_STOP_RIGHT, static_cast<float>(19 - n));
        else if (n >= 20 && n < 30)
            select_from(b, BODY_ANIM_STOP_RIGHT, static_cast<float>(n - 20));
        else if (n >= 30 && n < 38)
            select_from(b, BODY_ANIM_STOP_LEFT, static_cast<float>(9 - (9 * n - 270) / 7));
        else
            set_rate(b, 0);
        break;
    }
    case 1:
    case BODY_ANIM_AIR: select_from(b, BODY_ANIM_STOP_LEFT, 9.0f); break;
    case BODY_ANIM_STEP_RIGHT:
    case BODY_ANIM_STEP_LEFT: {
        const int remembered =
            fx.body_anim == BODY_ANIM_STEP_RIGHT ? BODY_ANIM_STOP_RIGHT : BODY_ANIM_STOP_LEFT;
        // Enters at frame 9, where the STOP cases hold still, so a sidestep ends without a
        // stopping motion.
        select_from(b, BODY_ANIM_STOP_LEFT, 9.0f);
        fx.body_anim = remembered;
        break;
    }
    case BODY_ANIM_STOP_LEFT:
    // Plays at 60 until frame 9 and then freezes there.
    case BODY_ANIM_STOP_RIGHT: set_rate(b, static_cast<int>(list->frame) >= 9 ? 0.0f : 60.0f); break;
    default: select_from(b, BODY_ANIM_STOP_LEFT, 9.0f); break;
    }
}

// Here d, e and t are the rounded forward, strafe and turn demands. Floating comes first, then
// being in the air, turning on the spot, sidestepping, walking and finally standing.
void ground_mode(player_object* player, float speed, int d, int e, int t)
{
    body* b = player->main_body;
    Geom_Anim_List* list = anims(b);
    // Freezes the body on its present frame while the flag is set.
    if (fx.float_flag) {
        set_rate(b, 0);
        return;
    }
    if (!phys_on_ground(&player->mover.phys)) {
        if (fx.body_anim != BODY_ANIM_AIR) {
            anim_list_select(list, BODY_ANIM_AIR);
            fx.body_anim = BODY_ANIM_AIR;
            set_rate(b, 24.0f);
            list->wrap = 1;
            list->clamp = 0;
        }
        return;
    }
    if (speed > 0.5f || t != 0) {
        // playerfx_update clears t when the player really moves under a forward or strafe demand,
        // so this branch is for turning in place.
        if (t != 0 && d == 0 && e == 0) {
            if (fx.body_anim != BODY_ANIM_STEP_RIGHT && fx.body_anim != BODY_ANIM_STEP_LEFT) {
                const int n =
                    player->runner.last_input.turn <= 0 ? BODY_ANIM_STEP_LEFT : BODY_ANIM_STEP_RIGHT;
                anim_list_select(list, n);
                fx.body_anim = n;
            }
            set_rate(b, std::fabs(static_cast<float>(t)) * 30.0f);
        } else if (fx.last_strafe != 0) {
            // Stays -1 while the running sidestep already fits the demand, so it is not restarted.
            // With e back at 0 while the player still slides, the present side is kept.
            int n = -1;
            if (fx.body_anim == BODY_ANIM_STEP_LEFT && e >= 1)
                n = BODY_ANIM_STEP_RIGHT;
            else if (fx.body_anim == BODY_ANIM_STEP_RIGHT && e < 0)
                n = BODY_ANIM_STEP_LEFT;
            else if (fx.body_anim != BODY_ANIM_STEP_LEFT && fx.body_anim != BODY_ANIM_STEP_RIGHT)
                n = e < 0 ? BODY_ANIM_STEP_LEFT : BODY_ANIM_STEP_RIGHT;
            if (n >= 0) {
                anim_list_select(list, n);
                fx.body_anim = n;
                fx.footstep_flag = -1;
            }
            set_rate(b, gait_rate(speed, 30.0f));
            sidestep_footsteps(player, list->frame);
        } else {
            if (fx.body_anim != BODY_ANIM_WALK) {
                anim_list_select(list, BODY_ANIM_WALK);
                fx.body_anim = BODY_ANIM_WALK;
                fx.footstep_flag = -1;
                // Frame 10 opens the first footstep window, so setting off sounds a step at once
                // unless the cooldown is running.
                list->frame = 10.0f;
            }
            // A last_forward of -1 makes the rate negative and plays the walk backwards; 0 holds
            // the frame.
            set_rate(b, gait_rate(speed, 50.0f) * static_cast<float>(fx.last_forward));
            walk_footsteps(player, list->frame);
        }
        return;
    }
    stand(b);
}

void show_selected(body* b, int& remembered, int n)
{
    if (remembered != n) {
        anim_list_select(anims(b), n);
        anims(b)->wrap = 1;
        remembered = n;
    }
}

}  // namespace

void playerfx_reset()
{
    actors_state.playerfx_rope_timer = 0;
    // The defaults put the remembered animations back to -1, so the next update selects afresh.
    fx = fx_state{};
}

void playerfx_reset_respawn() { playerfx_reset(); }

// Runs before the bodies are updated in player_draw. It hides the arms, lets a rope turn or an
// attack take over, and otherwise works out the speed and demands and hands them to the current
// motion mode. Without both BODY and ARMS and their animations it does nothing.
void playerfx_update(player_object* player, float dt)
{
    body* b = player->main_body;
    body* arms = player->arms;
    if (!b || !arms || !b->anims || !arms->anims)
        return;
    // ARMS also loses its smooth animation, so its attack frames snap.
    arms->flags &= ~(BODY_VISIBLE | BODY_SMOOTH_ANIMS);
    if (actors_state.playerfx_rope_timer > 0) {
        actors_state.playerfx_rope_timer -= dt;
        // The arms are already hidden above, so neither shows while the view turns during this
        // time.
        if (camera_follow_state.view_turning) {
            hide(b);
            return;
        }
    }
    // Returning here also pauses the footstep cooldown and leaves the remembered demands as they
    // were.
    if (actors_state.player_attack.phase == 1 || actors_state.player_attack.phase == 2) {
        attack_pose(player);
        return;
    }
    const phys_object* phys = &player->mover.phys;
    vec3 v = phys->velocity;
    // Speed is taken relative to the ground, so standing still on a moving platform counts as 0
    // and does not start the walk.
    if (phys->ground_contact)
        v = vsub(v, phys->ground_contact->velocity);
    const float speed = vec3_length(v);
    int d = round_demand(player->runner.last_input.forward);
    const int e = round_demand(player->runner.last_input.strafe);
    int t = round_demand(player->runner.last_input.turn);
    // Forward wins over strafe, and either clears the turn. With no demand at all the last
    // direction stays, so a player slowing down keeps the same gait.
    if (d != 0 && speed != 0) {
        fx.last_forward = d;
        fx.last_strafe = 0;
        t = 0;
    } else if (e != 0 && speed != 0) {
        fx.last_strafe = e;
        fx.last_forward = 0;
        t = 0;
    } else if (t != 0) {
        fx.last_forward = 0;
        fx.last_strafe = 0;
    }
    fx.float_flag = camera_follow_state.jump_timer_flag;

    // attack_pose turns wrapping off, so it must be restored before a looping animation goes on.
    anims(b)->wrap = 1;
    const int mode = player->motion.current_mode;
    if (mode == MOTION_SUBMERGED || mode == MOTION_WATER_SURFACE || mode == MOTION_STUNNED)
        hide(b);
    else
        show(b);
    if (fx.footstep_timer != -1.0f) {
        fx.footstep_timer += dt;
        if (fx.footstep_timer >= FOOTSTEP_COOLDOWN)
            fx.footstep_timer = -1.0f;
    }

    switch (mode) {
    case 0:
    case MOTION_GROUND: ground_mode(player, speed, d, e, t); break;
    case MOTION_SUBMERGED: {
        const bool burst = actors_state.swim_burst_time < 0.4f;
        if (burst || player->runner.float_timer != 0) {
            show(arms);
            if (fx.arms_anim != ARMS_ANIM_SWIM) {
                anim_list_select(anims(arms), ARMS_ANIM_SWIM);
                fx.arms_anim = ARMS_ANIM_SWIM;
                anims(arms)->wrap = 1;
                anims(arms)->clamp = 0;
            }
            // Scaling by the frame count fixes the strokes per second whatever the length: 40
            // frames play at 100 in a burst and at 50 otherwise.
            set_rate(arms, frame_count(arms) * (burst ? 2.5f : 1.25f));
        } else {
            // Forgetting the animation makes the next stroke select it again.
            fx.arms_anim = -1;
            hide(arms);
        }
        break;
    }
    case MOTION_WATER_SURFACE:
        if (fx.body_anim != BODY_ANIM_AIR) {
            anim_list_select(anims(b), BODY_ANIM_AIR);
            fx.body_anim = BODY_ANIM_AIR;
        }
        set_rate(b, 15.0f);
        break;
    case MOTION_ROPE_VERTICAL: {
        if (fx.body_anim != BODY_ANIM_CLIMB) {
            anim_list_select(anims(b), BODY_ANIM_CLIMB);
            fx.body_anim = BODY_ANIM_CLIMB;
        }
        // The sign of d sets the direction, so climbing the other way plays backwards. Below the
        // speed limit the climber holds still.
        const float rate = speed > 0.3f ? static_cast<float>(d) * 60.0f : 0.0f;
        set_rate(b, rate);
        // While swinging, the arms stay hidden from the start of the update and no climbing sound
        // is started.
        if (player->motion.rope_climb.rope_state != ROPE_SWINGING) {
            show(arms);
            if (fx.arms_anim != 7) {
                fx.arms_anim = 7;
                anims(arms)->wrap = 1;
                anim_list_select(anims(arms), ARMS_ANIM_CLIMB);
            }
            set_rate(arms, rate);
            rope_climb_sounds(speed, dt);
        }
        break;
    }
    case MOTION_ROPE_OTHER: {
        if (fx.body_anim != BODY_ANIM_AIR) {
            anim_list_select(anims(b), BODY_ANIM_AIR);
            fx.body_anim = BODY_ANIM_AIR;
        }
        show(arms);
        // Combines both demands into one size without a sign: 1 and 1 give 1.41, rounded to 1, so
        // moving diagonally is no faster and nothing plays backwards.
        d = static_cast<int>(std::lround(std::sqrt(static_cast<float>(d * d + e * e))));
        // Only a result of 1 selects the across pose; 0, with no clear facing, falls back to
        // along.
        show_selected(arms, fx.arms_anim,
                      rope_facing_kind() == 1 ? ARMS_ANIM_HANG_ACROSS : ARMS_ANIM_HANG_ALONG);
        rope_climb_sounds(speed, dt);
        set_rate(arms, speed > 0.1f ? static_cast<float>(d) * 60.0f : 0.0f);
        set_rate(b, speed > 0.3f ? static_cast<float>(d) * 15.0f : 0.0f);
        break;
    }
    default: break;
    }
}

void rope_climb_sounds(float speed, float dt)
{
    player_object* player = world.current_player;
    if (!player)
        return;
    const float a = 10.0f * dt - std::floor(10.0f * dt);
    // Together these lines leave the fraction of dt counted in hundredths of a second: 0.0125 is
    // 1.25 hundredths, so r is about 0.25 and the second sound is chosen. The choice depends on
    // the frame time alone.
    const float r = 10.0f * a - std::floor(10.0f * a);
    const int s1 = player->sounds[ROPE_CLIMB_SOUND1];
    const int s2 = player->sounds[ROPE_CLIMB_SOUND2];
    if (speed < 1.0f) {
        sound_stop(s1);
        sound_stop(s2);
    } else if (speed > 1.0f) {
        const int s = r < 0.05f ? s1 : s2;
        sound_set_position(s, &player->mover.phys.position);
        sound_play(s);
    }
}

// Tells how the player faces the rope: 2 along its axis in either direction, 1 across it, and 0
// without a rope or when the heading lies between.
int rope_facing_kind()
{
    player_object* player = world.current_player;
    if (!player || !player->mover.phys.rope)
        return 0;
    const orient_frame& o = player->orient;
    const mat33& m = o.up_frame;
    const vec3 c0{m.m[0][0], m.m[1][0], m.m[2][0]};
    const vec3 c2{m.m[0][2], m.m[1][2], m.m[2][2]};
    const vec3& axis = player->mover.phys.rope->axis;
    // The heading of the rope's axis within the player's up frame, an angle that can be compared
    // with the yaw.
    const float phi = std::atan2(vdot(axis, c0), -vdot(axis, c2));
    const float yaw = wrap_pi(fmod_positive(o.yaw.value, TWO_PI));
    // Larger than any wrapped difference, so the first candidate is always accepted.
    float best = 4 * PI;
    int best_k = 0;
    for (int k = 0; k < 4; ++k) {
        const float candidate = wrap_pi(fmod_positive(phi + HALF_PI * static_cast<float>(k), TWO_PI));
        // Wrapped again so that headings on both sides of plus and minus pi count as close.
        const float diff = wrap_pi(candidate - yaw);
        if (std::fabs(diff) < std::fabs(best)) {
            best = diff;
            best_k = k;
        }
    }
    // Candidates are a quarter turn apart, so the nearest can be up to 0.785 away, and beyond 0.5
    // neither is clear. With phi 0 and a yaw of 1.5, k = 1 is off by 0.07 and gives 1.
    if (std::fabs(best) >= 0.5f)
        return 0;
    return best_k % 2 == 0 ? 2 : 1;
}
