// Brains: input providers that play the keyboard for simple creatures.
// Each decides from the 15-bit generator, its timers, its body and the
// player's position; the creature's one motion mode does the rest.
#pragma once

#include <cstdint>

#include "actors/motion.h"
#include "world/objects/object.h"

struct oat_scope;

struct shark_brain {
    input_provider base;
};

struct spider_brain {
    input_provider base;
    motion_input input;
    uint8_t turn_phase;  // 0..2
    float turn_durations[3];
    float turn_timer;
    uint8_t move_phase;  // 0..1
    float move_durations[2];
    float move_timer;
};

enum frog_mode : uint8_t {
    FROG_AT_REST = 0,
    FROG_TURNING_LEFT = 1,   // turn +1
    FROG_TURNING_RIGHT = 2,  // turn -1
    FROG_JUMPING = 3,
};

struct frog_brain {
    input_provider base;
    float cycle_timer;  // kept modulo 3 s; nothing reads it
    uint8_t mode;       // frog_mode
};

struct demo_brain {
    input_provider base;
    float cycle_timer;  // seconds modulo 6
};

struct seeker_brain {
    input_provider base;
    char target[OBJECT_ID_LEN];
};

// A uniform value in [0, 1] from the 15-bit generator.
float brain_random();

void shark_brain_init(shark_brain* brain);
void spider_brain_init(spider_brain* brain);
void frog_brain_init(frog_brain* brain);
void demo_brain_init(demo_brain* brain);
// TARGET (required object ID) of the scope.
void seeker_brain_init(seeker_brain* brain, oat_scope* scope);

void shark_get_input(input_provider* self, motion_input* out, motion_runner* runner, phys_object* body,
                     float dt);
void spider_get_input(input_provider* self, motion_input* out, motion_runner* runner, phys_object* body,
                      float dt);
void frog_get_input(input_provider* self, motion_input* out, motion_runner* runner, phys_object* body,
                    float dt);
void demo_get_input(input_provider* self, motion_input* out, motion_runner* runner, phys_object* body,
                    float dt);
void seeker_get_input(input_provider* self, motion_input* out, motion_runner* runner, phys_object* body,
                      float dt);

// The position of the last object of the world list carrying the ID;
// false (and far away) when none does.
bool brain_find_target(vec3* out, const char* id);
