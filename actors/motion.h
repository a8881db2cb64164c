// The player's six-mode motion controller, as the world uses it.
#pragma once

struct motion_controller;

// Motion modes.
enum motion_mode : int {
    MOTION_GROUND = 1,       // ground with jumps
    MOTION_SUBMERGED = 2,
    MOTION_WATER_SURFACE = 3,
    MOTION_ROPE_VERTICAL = 4,
    MOTION_ROPE_OTHER = 5,
    MOTION_STUNNED = 6,
};

// Stores the mode as requested; the next motion update switches to it.
void motion_request_mode(motion_controller* motion, int mode);
