// The player's substep: physics through the motion runner, harmful
// surfaces, landings, and the punch-and-kick state machine.
#include <cstring>

#include "actors/actors_state.h"
#include "actors/attack.h"
#include "actors/player.h"
#include "core/maths.h"
#include "graphics/render/render_state.h"
#include "platform/common/actions.h"
#include "world/world.h"
#include "world/level_state.h"
#include "world/objects/activation.h"
#include "world/physics/physics.h"
#include "world/physics/surfaces.h"
#include "world/sound/sound_table.h"

namespace {

// Both the price of a move and the level that energy must exceed before one can start.
constexpr float MOVE_ENERGY = 0.1f;
constexpr float BLOW_RADIUS = 0.2f;

// The camera's position, where the player's own sounds play.
void play_at_camera(int sound)
{
    // Negative means the player has no such sound.
    if (sound < 0)
        return;
    sound_set_position(sound, &render.camera.eye);
    sound_play(sound);
}

// Ends the phases whose durations have run out.
void advance_phases(player_attack_state& a, const float* durations)
{
    // Time left over from the wind-up is dropped, because the recovery starts at 0. Both tests run
    // in order, so a recovery of zero length ends in the same call.
    if (a.phase == 1 && a.timer >= durations[1]) {
        a.phase = 2;
        a.timer = 0;
    }
    if (a.phase == 2 && a.timer >= durations[2]) {
        a.phase = 0;
        a.timer = 0;
    }
}

// The caller must have set a.kind and a.side_flag. The blow is dealt once, here at the start of
// the wind-up, and not when the animation reaches its end. Side is -1 for left, 1 for right and 0
// for straight.
void start_move(player_object* player, int side)
{
    player_attack_state& a = actors_state.player_attack;
    a.phase = 1;
    a.timer = 0;
    const bool punch = attack_table[a.kind].button == ATTACK_BUTTON_PUNCH;
    const phys_object* body = &player->mover.phys;
    vec3 up, facing, side_axis;
    orient_get_axes(&up, &facing, &side_axis, &player->orient, 0);
    // Punches start above the body's position and kicks below it, measured along the player's own
    // up axis.
    vec3 point = vadd(body->position, vscale(up, punch ? 0.15f : -0.4f));
    vec3 direction;
    if (a.kind != ATTACK_STOMP) {
        point = vadd(point, vscale(facing, 0.4f));
        // Equal forward and side parts turn a side move 45 degrees off the facing. A straight
        // kick, 4 forward and 2 up, rises about 27 degrees.
        direction = vadd(vscale(facing, 4.0f), vscale(side_axis, static_cast<float>(side) * 4.0f));
        if (!punch)
            direction = vadd(direction, vscale(up, 2.0f));
    } else {
        // A stomp gets no forward offset and goes straight down along the player's up axis.
        direction = vscale(up, -4.0f);
    }
    vec3_normalize(direction);
    player_attack_objects(player, point, direction, BLOW_RADIUS,
                          player->sounds[punch ? PUNCH_IMPACT_SOUND : KICK_IMPACT_SOUND]);
}

}  // namespace

void player_harmful_surfaces(phys_object* body, float dt)
{
    for (int i = 0; i < body->contacts.count; ++i) {
        const surface_type* s = body->contacts.contacts[i].surface;
        // Healing and neutral surfaces are passed over, so the search goes on to the first contact
        // that does harm.
        if (!s || s->health <= 0)
            continue;
        play_at_camera(s->sound);
        // Surface health is a rate per second: 0.2 over a step of 0.05 costs 0.01. Returning
        // afterwards keeps several harmful contacts from adding up.
        level_state.live.health -= s->health * dt;
        // The movie is requested only if the shown health has not yet reached zero. The text
        // "NULL" counts as no movie, just like a null pointer.
        if (level_state.live.health <= 0 && level_state.shown.health != 0 && s->death_movie &&
            std::strcmp(s->death_movie, "NULL") != 0)
            level_state.death_movie_request = s->death_movie;
        return;
    }
}

int player_on_soft_surface(const phys_object* body)
{
    for (int i = 0; i < body->contacts.count; ++i) {
        const surface_type* s = body->contacts.contacts[i].surface;
        if (s && s->health < 0)
            return 1;
    }
    return 0;
}

void player_landing(player_object* player)
{
    phys_object* body = &player->mover.phys;
    // Only the step that gains ground contact counts, so standing still never repeats the landing.
    if (!body->ground_contact || body->previous.ground_contact)
        return;
    // The upward change in speed measures the impact. Falling at 12 and stopping gives 12: a
    // footstep and 0.12 damage, but no stun. At 14 the loss is 0.14 and the player is stunned.
    const float rise = body->velocity.y - body->old_velocity.y;
    if (rise > 3.0f)
        player_footstep_sound(player->sounds[DEFAULT_RIGHT_FOOTSTEP_SOUND]);
    if (rise > 10.0f && !player_on_soft_surface(body)) {
        // The cheat spares only the health; the stun below still applies.
        if (!world.cheat_ice)
            level_state.live.health -= rise * 0.01f;
        if (rise > 13.0f)
            motion_request_mode(&player->motion, MOTION_STUNNED);
    }
}

void player_read_input(input_provider*, motion_input* out, motion_runner*, phys_object*, float)
{
    // Opposite keys held together cancel to 0. Right is positive for turning, while left is
    // positive for strafing.
    out->turn =
        static_cast<float>(input_action_down(ACTION_ROTATE_RIGHT) - input_action_down(ACTION_ROTATE_LEFT));
    out->forward =
        static_cast<float>(input_action_down(ACTION_MOVE_FORWARD) - input_action_down(ACTION_MOVE_BACKWARD));
    out->strafe =
        static_cast<float>(input_action_down(ACTION_SLIDE_LEFT) - input_action_down(ACTION_SLIDE_RIGHT));
    out->jump1 = input_action_down(ACTION_JUMP_SWIM);
    out->jump2 = 0;
    out->pitch = 0;
}

// Runs the timer and phase changes first, then works out which moves the motion mode, footing and
// view pitch allow, and only then looks for a new press. A move started here therefore keeps its
// full first phase until the next tick.
void player_attacks(player_object* player, float dt)
{
    player_attack_state& a = actors_state.player_attack;
    const int punch = input_action_down(ACTION_PUNCH) != 0;
    const int kick = input_action_down(ACTION_KICK) != 0;

    a.timer += dt;
    advance_phases(a, attack_table[a.kind].held);
    const int row_button_down = attack_table[a.kind].button == ATTACK_BUTTON_KICK ? kick : punch;
    // The held durations apply in either case, so with the button up a phase ends as soon as
    // either limit is reached.
    if (a.phase != 0 && !row_button_down)
        advance_phases(a, attack_table[a.kind].released);

    const int mode = player->motion.current_mode;
    const bool on_ground = phys_on_ground(&player->mover.phys) != 0;
    const float pitch = render.camera.angles.x;
    const uint8_t running_button = attack_table[a.kind].button;
    // A running move can be cut short by a new press of its own button, but it blocks the other
    // button until it is over.
    const bool kick_free = a.phase == 0 || running_button == ATTACK_BUTTON_KICK;
    const bool punch_free = a.phase == 0 || running_button == ATTACK_BUTTON_PUNCH;
    // Stomps need a negative pitch and the other moves a pitch of zero or more, so one press can
    // never match both kinds of kick.
    const bool stomp_possible = mode == MOTION_GROUND && !on_ground && pitch < 0 && kick_free;
    const bool kick_possible =
        (mode == MOTION_GROUND || mode == MOTION_ROPE_OTHER) && pitch >= 0 && kick_free;
    const bool punch_possible =
        (mode == MOTION_GROUND || mode == MOTION_WATER_SURFACE) && pitch >= 0 && punch_free;

    // Landing ends the stomp's wind-up at once, whatever its timer says.
    if (on_ground && a.kind == ATTACK_STOMP && a.phase == 1) {
        a.phase = 2;
        a.timer = 0;
    }

    // Only the change from up to down starts a move; holding the button does not repeat it.
    const bool kick_pressed = kick && !a.last_kick;
    const bool punch_pressed = punch && !a.last_punch;
    const int left = input_action_down(ACTION_ROTATE_LEFT) != 0;
    const int right = input_action_down(ACTION_ROTATE_RIGHT) != 0;
    const int side = left == right ? 0 : left ? -1 : 1;
    if (level_state.live.energy > MOVE_ENERGY) {
        bool started = true;
        if (stomp_possible && kick_pressed) {
            a.kind = ATTACK_STOMP;
            // The side flag picks the animation column in attack_anim_table, so it must be valid
            // for the chosen kind.
            a.side_flag = 1;
            sound_play(player->sounds[KICK_SOUND]);
        } else if (kick_possible && kick_pressed) {
            sound_play(player->sounds[KICK_SOUND]);
            if (side < 0) {
                a.kind = ATTACK_SIDE_KICK;
                a.side_flag = 1;
            } else if (side == 0) {
                a.side_flag = 1;
                a.kind = on_ground ? ATTACK_KICK : ATTACK_AIR_KICK;
            } else {
                a.kind = ATTACK_SIDE_KICK;
                a.side_flag = 0;
            }
        } else if (punch_possible && punch_pressed) {
            sound_play(player->sounds[PUNCH_SOUND]);
            if (side < 0) {
                a.kind = ATTACK_SIDE_PUNCH;
                a.side_flag = 1;
            } else if (side > 0) {
                a.kind = ATTACK_SIDE_PUNCH;
                a.side_flag = 0;
            } else if (a.kind == ATTACK_PUNCH && a.phase == 2) {
                // A press during the recovery of a first punch chains into the second. Pressing
                // again during the second gives a first punch, so quick presses alternate.
                a.kind = ATTACK_SECOND_PUNCH;
                a.side_flag = 1;
            } else {
                a.kind = ATTACK_PUNCH;
                a.side_flag = 0;
            }
        } else {
            started = false;
        }
        if (started) {
            // The result can be ignored: the energy was just checked to be above this amount.
            energy_spend(MOVE_ENERGY);
            start_move(player, side);
        }
    }
    // Recorded even when no move started, so a press refused for lack of energy does not fire
    // later while the button stays down.
    a.last_punch = punch;
    a.last_kick = kick;
}

void player_tick(object_base* self, float dt)
{
    auto* player = reinterpret_cast<player_object*>(self);
    // Must come first: the surface, landing and attack steps read the contacts and velocities it
    // leaves.
    phys_step(&player->mover, dt);
    phys_object* body = &player->mover.phys;
    player_harmful_surfaces(body, dt);
    player_landing(player);
    player_attacks(player, dt);
    player_stars_update(dt);
    // Done last, so that the object follows the position its body has reached.
    object_move(self, body->position);
}

void player_footstep_sound(int sound)
{
    player_object* player = world.current_player;
    if (!player || player->motion.current_mode != MOTION_GROUND)
        return;
    const contact_list& contacts = player->mover.phys.contacts;
    for (int i = 0; i < contacts.count; ++i) {
        const surface_type* s = contacts.contacts[i].surface;
        // There is no break, so the last suitable contact decides; the given sound remains if none
        // fits. Harmful surfaces are left out because player_harmful_surfaces plays theirs.
        if (s && s->sound >= 0 && s->health <= 0)
            sound = s->sound;
    }
    play_at_camera(sound);
}
