// FISH: a swimmer that schools behind a leader inside a box of water,
// keeps a depth, turns from walls, dives from the surface and, when
// deadly, stalks and attacks a player swimming in its room.
#pragma once

#include <cstdint>

#include "actors/controller.h"
#include "world/objects/object.h"

constexpr int MAX_FISH_LIST_SIZE = 64;

enum fish_state : int32_t {
    FISH_WANDER = 0,
    FISH_STALK = 1,
    FISH_AVOID_WALL = 2,
    FISH_BACK_TO_BOUNDS = 3,
    FISH_DIVE = 4,
    FISH_ATTACK = 5,
};

struct fish {
    controller base;  // destroy unlinks it from the fish list; tick fishai_tick
    char bounds_zone[OBJECT_ID_LEN];
    phys_object* body;
    vec3 lo, hi;
    int32_t is_deadly;
    float water_level;  // the surface height once the first tick has run
    int32_t first_tick;
    int32_t resume_state;  // last of wander, stalk, attack entered
    int32_t state;
    int32_t turning;
    float yaw, target_yaw;  // radians
    float turn_rate;        // degrees per second
    int32_t speed_control;
    float speed, target_speed, acceleration;
    float pitch_phase, yaw_phase;
    float burst_timer, turn_timer, pause_timer;
    int32_t depth_level;  // 0..10
    float target_depth;
    int32_t target_chosen;
    vec3 target;
    int32_t player_in_water;
    float attack_wait;  // seconds while stalking is the state to return to
    int32_t touching_wall;
    int32_t out_of_bounds;
    int32_t above_surface;
    float state_time;
    int32_t leader;
    int32_t close_pass;
    int32_t hit_in_attack;
};

// BOUNDS (object ID, required), WATER_LEVEL (default 0), IS_DEADLY
// (default FALSE); the fish joins the fish list (the 65th is fatal).
controller* fishai_create(oat_scope* scope);
void fishai_tick(controller* self, controller_output* out, phys_object* body, float dt);
// Empties the fish list (level start).
void fishai_reset();
int fishai_count();
fish* fishai_at(int index);

// The world corners of the single BOX zone of the object with the ID.
void Grab_Bounds_from_Zone(const char* zone_id, vec3* lo, vec3* hi);
