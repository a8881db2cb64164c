// The first-person camera, as the world step and the activation use it.
// Built with the camera.
#pragma once

struct room;

// The room that holds the eye.
extern room* camera_room;

// The fifth pass of every substep.
void camera_follow(float dt);
// Resets the field-of-view wobble (called by world_reset and world_clear).
void fov_wobble_reset();
