// What the physics, the rope and the bumper need of the characters and
// the game shell. The higher layers install the record at start-up;
// tests install their own. An empty entry answers "no" and does nothing.
#pragma once

struct object_base;
struct phys_object;

struct phys_hooks_record {
    // The ice cheat: every contact friction is 0 while it answers nonzero.
    int (*ice)();
    // The current player's object and body; null before the player exists.
    object_base* (*player_object)();
    phys_object* (*player_phys)();
    // The player's motion controller request-mode operation.
    void (*player_request_mode)(int mode);
    // The vertical-rope end-stop flag of the player's rope movement.
    int (*player_rope_end_stop)();
    // A bumper threw the player back (the body-animation timer restarts).
    void (*player_bumped)();
};

extern phys_hooks_record phys_hooks;

// Motion modes the world asks the player's motion for.
constexpr int PHYS_MOTION_GROUND = 1;
constexpr int PHYS_MOTION_ROPE_VERTICAL = 4;
constexpr int PHYS_MOTION_ROPE_OTHER = 5;
