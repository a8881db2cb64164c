// COBRA: a snake held to its spot by a spring; it sways its head, faces
// the player within ACTIVATE_DISTANCE and its strike animation hurts the
// player within ATTACK_DISTANCE.
#pragma once

#include <cstdint>

#include "actors/controller.h"

struct cobra {
    controller base;  // tick cobra_tick
    phys_object* body;
    float default_yaw;  // radians
    float activate_dist_sq;
    float attack_dist_sq;
    int32_t turning;
    float yaw, target_yaw;  // radians
    float yaw_speed;        // radians per second
    float sway_phase;       // radians
    float sway_mag;         // radians
    float sway_speed;       // radians per second
    vec3 home;
    int32_t first_tick;
};

// The animation mode of the strike's key frame.
constexpr int COBRA_STRIKE_MODE = 3;
constexpr float COBRA_BITE = 0.15f;

controller* cobra_create(oat_scope* scope);
void cobra_tick(controller* self, controller_output* out, phys_object* body, float dt);
