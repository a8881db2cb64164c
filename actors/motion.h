// The motion controller: turns a joystick-like demand (turn, pitch,
// forward, strafe, two jump buttons) into the force and impulse of a
// controller_output and the turn demands of the body's orientation. The
// player owns a six-mode controller and switches modes on requests from
// the world (water, ropes) and from itself (hard landings, dizziness);
// simple creatures own one mode of it.
#pragma once

#include <cstdint>

#include "actors/controller.h"
#include "core/maths.h"

struct oat_scope;
struct orient_frame;

// Motion modes.
enum motion_mode : int {
    MOTION_GROUND = 1,  // ground with jumps
    MOTION_SUBMERGED = 2,
    MOTION_WATER_SURFACE = 3,
    MOTION_ROPE_VERTICAL = 4,  // climbing a rope along its axis
    MOTION_ROPE_OTHER = 5,     // hanging from a rope
    MOTION_STUNNED = 6,
};

// The demand of one step; pitch, turn, forward and strafe in -1..1.
struct motion_input {
    float pitch = 0;
    float turn = 0;
    float forward = 0;
    float strafe = 0;
    int jump1 = 0;
    int jump2 = 0;  // wins over jump1
};

// JUMP1_IMPULSE, JUMP2_IMPULSE, JUMP1_FLOAT_LEN, JUMP2_FLOAT_LEN,
// JUMP1_FLOAT_FRACT, JUMP2_FLOAT_FRACT.
struct jump_params {
    float impulse[2];
    float float_len[2];
    float float_fract[2];
};

void motion_read_jumps(jump_params* jumps, oat_scope* scope);
void motion_default_jumps(jump_params* jumps);

struct motion_runner;
struct motion_driver;
struct motion_slot;
struct phys_object;

// An input source: the keyboard for the player, a brain for creatures.
struct input_provider {
    void (*get_input)(input_provider* self, motion_input* out, motion_runner* runner, phys_object* body,
                      float dt);
};

using motion_update_fn = void (*)(motion_driver* self, motion_runner* runner, controller_output* out,
                                  phys_object* body, const motion_input* input, float dt);

// The first words of the six-mode controller and of the one-slot one.
struct motion_driver {
    motion_update_fn update;
    void (*request)(motion_driver* self, int mode);  // null: requests do nothing
};

// A controller whose tick asks the provider for the demand, clamps it and
// hands it to the motion controller. It takes no messages.
struct motion_runner {
    controller base;          // destroy and message empty, tick motion_run
    float float_timer;        // seconds left of the jump float, shared by all modes
    motion_input last_input;  // for the buttons' new presses
    motion_driver* motion;
    input_provider* provider;
};

// Rope-climb sub-states.
enum rope_climb_state : uint8_t {
    ROPE_HOLDING = 0,
    ROPE_LETTING_GO = 1,
    ROPE_SWINGING = 2,
    ROPE_CLIMBING_OVER = 3,
};

using motion_enter_leave_fn = void (*)(motion_slot* self, motion_runner* runner, phys_object* body,
                                       int other_mode, int entering);
using motion_slot_update_fn = void (*)(motion_driver* owner, motion_slot* self, motion_runner* runner,
                                       controller_output* out, phys_object* body, motion_input* input,
                                       float dt);

// One mode: its operations, parameters and state.
struct motion_slot {
    motion_enter_leave_fn enter_leave;
    motion_slot_update_fn update;
    jump_params jumps;
    float turn_rate;
    float mode_timer;    // water surface: seconds in the mode
    float wobble_angle;  // stunned
    float stun_timer;    // stunned: seconds
    // rope climb
    uint8_t rope_state;  // rope_climb_state
    vec3 swing_direction;
    vec3 departure_direction;
    float departure_speed;
    float swing_sign;  // +1 or -1
    float yaw_offset;  // radians from facing the rope
    int just_attached;
    float last_turn;  // rope modes: the yaw change of the last step
};

struct motion_controller {
    motion_driver base;      // motion_set_mode, motion_request_mode
    uint8_t current_mode;    // 0 until the first update
    uint8_t requested_mode;  // back to 1 after every update
    motion_slot ground;      // mode 1
    motion_slot underwater;  // mode 2
    motion_slot rope_climb;  // mode 4
    motion_slot rope_hang;   // mode 5
    motion_slot surface;     // mode 3
    motion_slot stunned;     // mode 6 (and every unknown number)
};

// A controller of one slot, for creatures: requests do nothing there and
// the slot is never entered or left.
struct motion_single_slot {
    motion_driver base;  // motion_single_update, no request
    motion_slot* slot;
};

// The player's yaw and pitch dampening and maximum rates, saved when the
// player is created; the underwater mode restores them on leaving.
struct turn_limits {
    float yaw_dampening;
    float yaw_max_rate;
    float pitch_dampening;
    float pitch_max_rate;
};

void motion_runner_init(motion_runner* runner, input_provider* provider, motion_driver* motion);
void motion_run(controller* self, controller_output* out, phys_object* body, float dt);
void motion_clamp_input(motion_input* input);

void motion_create(motion_controller* motion, const jump_params* ground_jumps, float ground_turn_rate,
                   const jump_params* underwater_jumps, float underwater_turn_rate,
                   const jump_params* surface_jumps, float surface_turn_rate);
void motion_set_mode(motion_driver* self, motion_runner* runner, controller_output* out, phys_object* body,
                     const motion_input* input, float dt);
// Stores the mode as requested; the next motion update switches to it.
void motion_request_mode(motion_controller* motion, int mode);
motion_slot* motion_slot_for_mode(motion_controller* motion, int mode);

void motion_single_slot_init(motion_single_slot* record, motion_slot* slot);
void motion_single_update(motion_driver* self, motion_runner* runner, controller_output* out,
                          phys_object* body, const motion_input* input, float dt);
void motion_slot_ground_init(motion_slot* slot, const jump_params* jumps, float turn_rate);
void motion_slot_underwater_init(motion_slot* slot, const jump_params* jumps, float turn_rate);

// The building blocks of the modes.
float motion_axis_force(const vec3& axis, const vec3& relative_velocity, const vec3& desired);
void motion_steer(vec3* force, motion_runner* runner, phys_object* body, float forward, float strafe,
                  float vertical);
// 1 when a jump starts.
int motion_jump(controller_output* out, motion_runner* runner, phys_object* body, int held, int allowed,
                float impulse, const vec3& direction, float float_len, float float_force, float dt);
void motion_pitch_from_velocity(phys_object* body);

// The up functions of the rope modes.
void rope_up_along_axis(vec3* out, const phys_object* body, const orient_frame* frame);
void rope_up_toward_axis(vec3* out, const phys_object* body, const orient_frame* frame);
