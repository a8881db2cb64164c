// RAT: a small ground creature that walks and sniffs inside its lurk box
// and hunts a player inside its attack box: circling, charging, biting,
// leaping and retreating. Its animations time it through the modes their
// key frames set; it dies after INITIAL_HEALTH hits.
#pragma once

#include <cstdint>

#include "actors/controller.h"
#include "actors/creature_anim.h"
#include "world/objects/object.h"

struct object_action;

enum rat_state : int32_t {
    RAT_WALK = 0,
    RAT_RETURN = 1,
    RAT_SNIFF = 2,
    RAT_HUNT = 3,
    RAT_LEAP = 4,
    RAT_HIT_WALL = 5,
    RAT_PAIN = 6,
};

enum rat_hunt_mode : int32_t {
    RAT_CIRCLE = 0,
    RAT_CHARGE = 1,
    RAT_RETREAT = 2,
};

enum rat_message_list : int {
    RAT_MSG_WALK,
    RAT_MSG_TURN_LEFT,
    RAT_MSG_TURN_RIGHT,
    RAT_MSG_LEAP,
    RAT_MSG_GLIDE,
    RAT_MSG_LAND,
    RAT_MSG_ATTACK,
    RAT_MSG_END_SNIFF,
    RAT_MSG_HIT_WALL,
    RAT_MSG_PAIN,
    RAT_MSG_OUTSIDE,
    RAT_MSG_DIE,
    RAT_MSG_COUNT,
};

// Animation modes the rat reads.
enum rat_anim_mode : int {
    RAT_MODE_SNIFF_STOP = 1,
    RAT_MODE_SNIFF_TURN = 2,
    RAT_MODE_SNIFF_END = 3,
    RAT_MODE_TAKE_OFF = 5,
    RAT_MODE_LANDED = 7,
    RAT_MODE_HIT_WALL_END = 9,
    RAT_MODE_PAIN_END = 10,
    RAT_MODE_FADE = 11,
    RAT_MODE_GONE = 12,
};

struct rat {
    controller base;  // rat_destroy, rat_tick, rat_message
    char lurk_zone[OBJECT_ID_LEN];
    char attack_zone[OBJECT_ID_LEN];
    phys_object* body;
    int32_t first_tick;
    vec3 lurk_lo, lurk_hi, attack_lo, attack_hi;
    anim_messages messages[RAT_MSG_COUNT];
    char bullet_id[OBJECT_ID_LEN];
    int32_t resume_state;
    int32_t state, previous_state;
    int32_t requested_state;  // -1 none
    float state_time;
    vec3 target;
    int32_t turning;
    float yaw, target_yaw;  // radians
    float turn_rate;        // degrees per second
    float max_turn_rate, turn_accel, turn_decel;
    int32_t speed_control;
    float speed, target_speed, accel, decel;
    int32_t lift;
    float lift_factor;
    int32_t player_in_attack_box, outside_lurk_box, on_ground;
    float walk_timer, pause_timer, step_timer;
    int32_t hunt_mode;
    int32_t end_sniff_pending;
    int32_t leap_phase;  // 0 crouch, 1 in the air, 2 landed
    float air_time;
    float leap_pitch;  // degrees
    int32_t bitten;
    int32_t leaps_left;
    float leap_cooldown;
    float sniff_time;
    float retreat_timer;
    float stalk_time, stalk_limit;
    float health;
    int32_t pain_from;
    int32_t bullet_hit, message_hit, dead;
    object_action* die_fade;  // null when none
};

constexpr float RAT_CHARGE_BITE = 0.08f;
constexpr float RAT_LEAP_BITE = 0.12f;

controller* rat_create(oat_scope* scope);
void rat_tick(controller* self, controller_output* out, phys_object* body, float dt);
void rat_message(controller* self, const object_message* message);
void rat_destroy(controller* self);
