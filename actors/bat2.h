// BAT2: a flying creature that follows its marker objects while lurking,
// attacks a near player with bites, retreats home, retraces its attack
// trail when it keeps touching walls, and takes hits from GET_HIT
// messages until it dies.
#pragma once

#include <cstdint>

#include "actors/controller.h"
#include "actors/creature_anim.h"
#include "world/objects/object.h"

struct action_list;

constexpr int MAX_HIT_ANIMS = 5;
constexpr int MAX_FOLLOW_TARGETS = 10;
constexpr int BAT_TRAIL_SLOTS = 64;

enum bat2_state : uint8_t {
    BAT2_LURK_ENTRY = 0,
    BAT2_LURK = 1,
    BAT2_ATTACK_ENTRY = 2,
    BAT2_ATTACK = 3,
    BAT2_RETREAT_ENTRY = 4,
    BAT2_RETREAT = 5,
    BAT2_BACKTRACK_ENTRY = 6,
    BAT2_BACKTRACK = 7,
    BAT2_HIT_ENTRY = 8,
    BAT2_HIT = 9,
    BAT2_DIE = 10,
    BAT2_DEAD = 11,
};

enum bat2_change_type : uint8_t {
    BAT2_IN_ORDER = 0,
    BAT2_RANDOM = 1,
    BAT2_RANDOM_NON_REPEAT = 2,
};

struct bat2 {
    controller base;  // batai_destroy, batai_tick, batai_message
    phys_object* body;
    float start_attack_sq, end_attack_sq, end_retreat_sq;
    vec3 home;
    vec3 goal;
    int32_t first_tick;
    int32_t immortal;
    uint8_t state;     // bat2_state
    float yaw;         // radians, unwrapped
    float yaw_rate;    // degrees per second
    float pitch;       // radians
    float pitch_rate;  // degrees per second
    float accel_limit;
    float bite_timer;
    int32_t bites_left;
    int32_t touched_player;
    int32_t touching;
    char player_id[OBJECT_ID_LEN];
    int32_t follow_count;
    char follow_names[MAX_FOLLOW_TARGETS][OBJECT_ID_LEN];
    float change_interval;
    float change_chance;
    uint8_t change_type;  // bat2_change_type
    int32_t follow_index;
    float change_timer;
    float jitter_x, jitter_z;
    float jitter_timer;
    float attack_cooldown;
    float health_penalty;
    float hit_strength;
    float lurk_accel_limit, attack_accel_limit;
    float accel_multiplier;
    int32_t is_deadly;
    vec3 trail[BAT_TRAIL_SLOTS];
    int32_t trail_write;
    int32_t trail_count;  // at most BAT_TRAIL_SLOTS - 1
    float trail_timer;
    int32_t trail_oldest, trail_cursor;
    int32_t stuck;
    float stuck_time;
    anim_messages lurk_msgs, attack_msgs, retreat_msgs, bite_msgs;
    float health;
    int32_t hit_count;
    anim_messages hit_msgs[MAX_HIT_ANIMS];
    float hit_thresholds[MAX_HIT_ANIMS];
    float die_time;
    float swoop;
    action_list* predeath;  // null when none
};

controller* batai_create(oat_scope* scope);
void batai_tick(controller* self, controller_output* out, phys_object* body, float dt);
void batai_message(controller* self, const object_message* message);
void batai_destroy(controller* self);
