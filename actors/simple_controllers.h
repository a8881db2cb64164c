// The small controller types: the motion-driven creatures (DEMO, FROG,
// TARGETED_LAND, SHARK, SPIDER) and the scripted movers (PLATFORM,
// CATAPULT, PLAYER_RELATIVE, LEGS, SKULL, BUBBLE, DEMO2, BAT, DAGGER,
// BULLET, FIRE_BALL). None owns anything or takes messages.
#pragma once

#include <cstdint>

#include "actors/brains.h"
#include "actors/controller.h"
#include "actors/motion.h"

struct oat_scope;

// A brain, one mode and a runner asking the brain for its demand.
template <typename Brain> struct motion_creature {
    controller base;  // tick forwards to the runner
    Brain brain;
    motion_slot slot;
    motion_single_slot motion;
    motion_runner runner;
};

struct offset_controller {  // PLAYER_RELATIVE, LEGS
    controller base;
    vec3 offset;  // x forward, y up, z a yaw offset in radians
};

struct bubble_controller {
    controller base;
    vec3 warble;
    vec3 float_direction;
    float float_speed;
};

struct demo2_controller {
    controller base;
    float timer;
};

enum bat_state : uint8_t {
    BAT_WAITING = 0,
    BAT_FLYING = 1,
    BAT_ATTACKING = 2,
};

struct bat_controller {
    controller base;
    uint8_t state;  // bat_state, starts flying
    int waypoint;   // 0 or 1
    float wait_timer;
    float flight_timer;
    int attacks_countdown;
    int attack_pass;             // ATTACK_PASS
    float wait_time;             // WAIT_TIME
    int waypoint_count;          // 2
    vec3 waypoints[2];           // TARGET_0, TARGET_1
    char target[OBJECT_ID_LEN];  // TARGET
};

struct projectile_controller {  // DAGGER, BULLET
    controller base;
    int hit;
    int sound;
    vec3 stuck_position;
    float radius_start;
    float radius_end;
    float radius_timer;
    float radius_time;
};

struct fire_ball_controller {
    controller base;
    int sound;
    char target[OBJECT_ID_LEN];
    float acceleration;  // ACCELLERATION
    float max_speed;
    float follow_delay;
};

controller* demo_controller_create(oat_scope* params);
controller* frog_controller_create(oat_scope* params);
controller* targeted_land_controller_create(oat_scope* params);
controller* shark_controller_create(oat_scope* params);
controller* spider_controller_create(oat_scope* params);

controller* platform_controller_create(oat_scope* params);
controller* catapult_controller_create(oat_scope* params);
controller* player_relative_controller_create(oat_scope* params);
controller* skull_controller_create(oat_scope* params);
controller* bubble_controller_create(oat_scope* params);
controller* demo2_controller_create(oat_scope* params);
controller* bat_controller_create(oat_scope* params);
controller* projectile_controller_create(oat_scope* params);
controller* fire_ball_controller_create(oat_scope* params);
