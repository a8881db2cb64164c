// Game actions and their keys: each of the 14 actions has a key in the
// user table key_bindings; while a demo plays back the language's default
// keys are used instead. A calibrated analog joystick can stand in for the
// direction actions and three button actions (DOS only: the Windows
// program never calibrates one).
#pragma once

#include <cstdint>

#include "platform/common/platform_ops.h"

enum key_action : int {
    ACTION_ENLARGE_VIEW = 0,
    ACTION_SHRINK_VIEW = 1,
    ACTION_ROTATE_LEFT = 2,
    ACTION_ROTATE_RIGHT = 3,
    ACTION_MOVE_FORWARD = 4,
    ACTION_MOVE_BACKWARD = 5,
    ACTION_JUMP_SWIM = 6,
    ACTION_SLIDE_LEFT = 7,
    ACTION_SLIDE_RIGHT = 8,
    ACTION_LOOK_UP = 9,
    ACTION_LOOK_DOWN = 10,
    ACTION_LOCK_VIEW = 11,
    ACTION_PUNCH = 12,
    ACTION_KICK = 13,
};

constexpr int KEY_ACTIONS = 14;
constexpr int GAME_LANGUAGES = 4;

// The language (game_language), the user's keys (key_bindings) and the
// joystick's reading and calibration are fields of platform_common
// (platform/common/common_state.h).

// The default keys per language.
extern const int default_key_bindings[GAME_LANGUAGES][KEY_ACTIONS];

struct joystick_reading {
    unsigned x;  // loop counts of the game port's timers
    unsigned y;
    int button1;  // 1 while down
    int button2;
};

struct joystick_calibration_record {
    unsigned centre_x;
    unsigned centre_y;
    unsigned left;
    unsigned right;
    unsigned top;
    unsigned bottom;
    int calibrated;  // 0 until a calibration succeeds
};

// Key down or hit (the hit is consumed), or the calibrated joystick asks
// for the action.
int input_action_down(int action);
// Key hit since last asked (consumed). The joystick is not consulted.
int input_action_hit(int action);

// ---- DOS start-up (platform/dos) ---------------------------------------------

// Language from the "L" line of vurda.cfg, then joystick calibration.
void input_init();
// 0 when the three positions were taken; -1 when aborted or no joystick.
int input_calibrate_joystick();
