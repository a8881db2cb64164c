// The player's body animation: once per drawn frame it chooses what the
// BODY and ARMS bodies play, at which rate and from which frame, from the
// motion mode, the ground speed, the last demand and the attack state,
// and makes the footstep and rope-climb sounds that go with it.
#pragma once

struct player_object;

// BODY animation numbers (positions in the BODY_ANIM list).
enum body_animation : int {
    BODY_ANIM_WALK = 0,
    BODY_ANIM_STOP_LEFT = 2,  // stop animations, 10 frames
    BODY_ANIM_STOP_RIGHT = 3,
    BODY_ANIM_STEP_RIGHT = 4,  // sidestep or turn
    BODY_ANIM_STEP_LEFT = 5,
    BODY_ANIM_AIR = 6,  // in the air, the water surface, hanging
    BODY_ANIM_CLIMB = 7,
};

// ARMS animation numbers.
enum arms_animation : int {
    ARMS_ANIM_CLIMB = 0,
    ARMS_ANIM_HANG_ACROSS = 1,
    ARMS_ANIM_HANG_ALONG = 2,
    ARMS_ANIM_SWIM = 4,
};

void playerfx_update(player_object* player, float dt);
void playerfx_reset();
void playerfx_reset_respawn();
void rope_climb_sounds(float speed, float dt);
// 2 facing along the rope, 1 across it, 0 in between.
int rope_facing_kind();
