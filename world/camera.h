// The first-person camera: the eye at the top of the player's sphere,
// the view's pitch by rules, the tilt of turns, the arcs of the player's
// moves and the wobble of a stun, the room that holds the eye, and the
// field of view.
#pragma once

#include "core/maths.h"

struct orient_frame;
struct phys_object;
struct room;

// One acrobatic move kind of the player.
struct camera_move_kind {
    float phase_time[2];  // durations of phases 1 and 2
    float roll;
    float arc_angle;
    float arc_radius;
    float offset[3];  // side, up, back
};

// What the camera reads of the player each substep.
struct camera_player_state {
    void* movement;  // the player's movement record (camera_anchor)
    phys_object* phys;
    orient_frame* orient;
    int motion_mode;   // 1 ground .. 6 stunned
    float jump_timer;  // ground mode, above 0 while it runs
    float rope_turn;   // rope mode: the yaw change of its last step
    float stun_angle;
    float stun_time;
    int move_phase;  // 0 none, 1, 2
    float move_elapsed;
    int move_kind;
    float side_factor;
    camera_move_kind kind;  // of move_kind
};

// Installed by the characters: fills the state and returns 1, or 0 while
// there is no player (the camera then stays where it is).
struct camera_hooks_record {
    int (*player_state)(camera_player_state* out);
};
extern camera_hooks_record camera_hooks;

// What the camera keeps from one substep to the next while it follows
// the player.
struct camera_follow_record {
    void* camera_anchor = nullptr;  // the player's movement record
    vec3 view_dir = {};             // where the view looks, in the world
    // The fastest the view turns (radians per second); an
    // UP_FROM_SURFACE_ZONE lowers it while a body is inside.
    float view_turn_rate = TWO_PI;
    int camera_snap = 1;   // the next view is taken at once, without a turn
    int view_turning = 0;  // the last view had not yet reached its target
    // The view lock and the lock key as it was a substep ago.
    int look_lock = 0;
    int prev_look_lock_key = 0;
    // Time on the ground and in the air so far, and how long the last stay
    // on the ground lasted.
    float ground_time = 0;
    float last_ground_time = 0;
    float air_time = 0;
    int fall_look = 0;  // looking down after a long fall
    int was_on_rope = 0;
    // Time climbing up and down a rope, for the view along it.
    float rope_up_time = 0;
    float rope_down_time = 0;
    int jump_timer_flag = 0;  // the player's jump timer runs (ground mode)
};
extern camera_follow_record camera_follow_state;

// Every field of the follow state back to its start value (called by
// world_reset, so at every level start and respawn, and through
// world_clear by world_state_reset).
void camera_follow_reset();

// The fifth pass of every substep.
void camera_follow(float dt);
// Resets the field-of-view wobble (called by world_reset and world_clear).
void fov_wobble_reset();
// kind 0 normal, 1 under water, 2 stunned.
void fov_wobble_update(float dt, int kind);
