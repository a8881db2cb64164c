// The player: one PLAYER object reached through a global pointer, built
// in code by the level start from PLAYER.OAT and driven by the keyboard
// through a motion runner and the six-mode motion controller. It shows up
// to three animated bodies (BODY, ARMS, STARS), punches and kicks, takes
// pickups and reacts to hard landings and harmful surfaces.
#pragma once

#include <cstdint>

#include "actors/motion.h"
#include "core/maths.h"
#include "world/actions/message.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"  // player_object, current_player, player_as_object
#include "world/objects/object.h"
#include "world/physics/phys_object.h"

struct body;
struct object_placement;
struct pickup_def;
struct room;

// The player's sounds, in PLAYER.OAT's order.
enum player_sound : int {
    PUNCH_SOUND,
    KICK_SOUND,
    PUNCH_IMPACT_SOUND,
    BITE_IMPACT_SOUND,
    KICK_IMPACT_SOUND,
    HURT_SOUND,
    GASP_SOUND,
    DEFAULT_LEFT_FOOTSTEP_SOUND,
    DEFAULT_RIGHT_FOOTSTEP_SOUND,
    ROPE_CLIMB_SOUND1,
    ROPE_CLIMB_SOUND2,
    PLAYER_SOUND_COUNT,
};

struct player_object {
    object_base base;  // class PLAYER; destroy player_destroy
    orient_frame orient;
    motion_controller motion;
    input_provider input;  // player_read_input
    motion_runner runner;
    moving_body mover;               // its controller is the runner, its orientation the one above
    body* main_body;                 // BODY, or null
    body* arms;                      // ARMS, or null
    body* stars;                     // STARS, or null
    int sounds[PLAYER_SOUND_COUNT];  // -1 none
    object_message kick_message;     // KICK_MESSAGE, given to what the player hits
};

// One punch or kick kind.
struct attack_move {
    float released[3];  // phase durations when the button is up; [0] is 0
    float held[3];      // phase durations while it is held; [0] is 1e37
    uint8_t button;     // 0 KICK, 1 PUNCH
    int end_frame;      // last frame of the wind-up
    int frame_count;    // frames of the recovery
    float camera[8];    // the camera's offsets for the move
};

constexpr int ATTACK_KINDS = 7;
enum attack_kind : uint8_t {
    ATTACK_KICK = 0,
    ATTACK_SIDE_KICK = 1,
    ATTACK_AIR_KICK = 2,
    ATTACK_STOMP = 3,
    ATTACK_PUNCH = 4,
    ATTACK_SECOND_PUNCH = 5,
    ATTACK_SIDE_PUNCH = 6,
};
constexpr uint8_t ATTACK_BUTTON_KICK = 0;
constexpr uint8_t ATTACK_BUTTON_PUNCH = 1;

// The punch-and-kick state (phase 0 idle, 1 wind-up, 2 recovery).
struct player_attack_state {
    uint8_t phase;
    float timer;
    uint8_t side_flag;
    uint8_t kind;
    int last_punch;
    int last_kick;
};

// Each kind's phases, button and camera; its ARMS animation by side; the
// camera's side factor by side flag.
extern const attack_move attack_table[ATTACK_KINDS];
extern const int attack_anim_table[ATTACK_KINDS][2];
extern const float attack_side_factor[2];

// Level start: the player at the placement, turned to start_yaw.
void player_create(const object_placement* placement, float start_yaw);
void player_init(player_object* player, const object_placement* placement);
void player_destroy(object_base* self);
phys_object* player_get_phys(player_object* player);

// The class operations.
void player_tick(object_base* self, float dt);
void player_draw(object_base* self);
void player_read_input(input_provider* provider, motion_input* out, motion_runner* runner, phys_object* body,
                       float dt);
// 1 when the pickup is taken, 0 when refused.
int player_receive(player_object* player, pickup_def* item);
void player_message(object_base* self, const object_message* message);

void player_respawn_reset();
void player_stars_on();
void player_stars_off();
void player_stars_reset();
void player_stars_update(float dt);
// 1 when the energy sufficed and was spent.
int energy_spend(float amount);
// In ground mode: the footstep of the surface underfoot, or the given one.
void player_footstep_sound(int sound);
// The first harmful contact of the step hurts (player_tick).
void player_harmful_surfaces(phys_object* body, float dt);
// 1 when a contact's surface heals (negative damage): no fall damage.
int player_on_soft_surface(const phys_object* body);
// A landing in this step: footstep, fall damage and the stun of a hard one.
void player_landing(player_object* player);
// Remaining punch-and-kick state machine of one tick (player_tick).
void player_attacks(player_object* player, float dt);

// What the level handling, the HUD and the camera ask of the player.
int player_motion_mode();
room* player_room();
float player_radius();
float player_yaw(player_object* player);
// The attack phase (0 none, 1 wind-up, 2 recovery).
int player_move_phase();
// Puts the player at the position in the room, stops its body there and
// turns it to the heading.
void player_place(room* r, const vec3& position, float heading);
// Stars off, the per-life resets and the player effects' respawn reset.
void player_life_reset();
// Every other active object's touched operation with the player's body,
// when the player collides with objects.
void player_touch_others();
void player_hurt_sound();
void player_gasp_sound();
