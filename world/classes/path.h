// Paths: scripted motions (an oscillation, a slide, a spin, a rocking
// swing with a pause, a fixed offset, a hop, a conveyor loop) that a
// BODY_OBJECT follows. A link may carry a CHILD link whose motion is
// expressed in the link's moving frame. Each link advances one parameter
// within a range; its play mode decides what happens at the ends.
#pragma once

#include <cstdint>

#include "core/maths.h"
#include "core/quat.h"
#include "world/sound/sound_types.h"

struct oat_scope;
struct object_message;

enum path_play_mode : uint8_t {
    PATH_WRAP = 0,
    PATH_STOP = 1,
    PATH_BOUNCE = 2,
};

// The control block path_advance reads and changes.
struct path_control {
    int on;
    float direction;  // +1 or -1, multiplies the rate
    float range_low;
    float range_high;
    uint8_t play_mode;
};

struct path {
    void (*destroy)(path* self);  // frees the sound lists and the CHILD chain
    vec3 position;                // last output of this link
    quat rotation;
    vec3 initial_position;
    quat initial_rotation;
    path_control control;
    path_control initial_control;  // as read; restored by RESET
    void (*evaluate)(path* self, vec3* position, quat* rotation, float dt);
    void (*reset)(path* self);
    path* child;
    sound_list sounds;
    sound_list reverse_sounds;
    sound_list forward_sounds;
    sound_list backward_sounds;
    // Type data; each type uses its own part of it.
    float parameter;  // angle, phase or distance
    float initial_parameter;
    float rate;  // per second
    vec3 axis;
    float amplitude;
    float centre_angle;  // ROCKING_ROTATION
    float pause_delay;
    float pause_angle;
    float pause_timer;
    vec3 offset;  // OFFSET
    float offset_angle;
    float bounce_a;  // BOUNCE: a t^2 + b t
    float bounce_b;
    float previous_phase;
    vec3 centre_a;  // SIMPLE_CONVEYOR
    vec3 length_dir;
    vec3 side_dir;
    float length;
    float loop_length;
    float rotate_radius;
    float move_radius;
    int rotate;
    quat base_rotation;
};

// A chain from a PATH record.
path* path_create(oat_scope* record);
// Destroys and frees a chain.
void path_free(path* p);
// Advances the chain by dt; its combined offset and rotation.
void path_evaluate(path* p, vec3* position, quat* rotation, float dt);
// path_evaluate, then the first link's sounds: what a BODY_OBJECT calls
// every tick.
void path_update(path* p, vec3* position, quat* rotation, float dt);
// A PATH message: TURN_ON, TURN_OFF, RESET, DIR_FORWARD, DIR_BACKWARD,
// DIR_REVERSE, for the link PATH_LEVEL (0: the first) or for every link.
void path_message(path* p, const object_message* message);
// RESET from this link to the end of its chain.
void path_reset(path* p);
// ON: the sound list is started (busy sounds left alone); OFF: its
// sounds are stopped.
void path_sounds(path* p);
// The parameter after dt at the rate within the control's range.
float path_advance(float value, float rate, float dt, path_control* control);
