// Game actions: the key of each action, from the user table or (during a
// demo) the language's defaults, and the calibrated joystick's share.
#include "platform/common/actions.h"

#include "platform/common/common_state.h"
#include "platform/common/game_links.h"
#include "platform/common/keyboard.h"

namespace {

// Guards the table lookups in both input functions: an action outside 0..KEY_ACTIONS - 1 reads no
// key and reports 0.
bool valid_action(int action) { return action >= 0 && action < KEY_ACTIONS; }

const int* defaults_of_language()
{
    // A language outside the table falls back to row 0, so the row returned can be indexed by any
    // valid action.
    const int language =
        (platform_common.game_language >= 0 && platform_common.game_language < GAME_LANGUAGES)
            ? platform_common.game_language
            : 0;
    return default_key_bindings[language];
}

// Whether the last joystick reading turns the action on.
bool joystick_action(int action)
{
    // The comparisons are strict, so the calibrated limits belong to the rest zone: with left 300
    // and right 700, x from 300 to 700 turns neither way.
    const joystick_calibration_record& c = platform_common.joystick_calibration;
    switch (action) {
    case ACTION_ROTATE_LEFT: return platform_common.joystick.x < c.left;
    case ACTION_ROTATE_RIGHT: return platform_common.joystick.x > c.right;
    case ACTION_MOVE_FORWARD: return platform_common.joystick.y < c.top;
    case ACTION_MOVE_BACKWARD: return platform_common.joystick.y > c.bottom;
    case ACTION_JUMP_SWIM: return platform_common.joystick.button1 != 0;
    case ACTION_PUNCH: return platform_common.joystick.button2 != 0;
    // Both buttons together mean a kick, but the two cases above test one button each, so jump and
    // punch are reported as well.
    case ACTION_KICK: return platform_common.joystick.button1 && platform_common.joystick.button2;
    default: return false;
    }
}

}  // namespace

// Columns follow the order of key_action, so column 6 (KEY_LEFT_CTRL) is ACTION_JUMP_SWIM. A new
// action needs its key at the same position in every row.
const int default_key_bindings[GAME_LANGUAGES][KEY_ACTIONS] = {
    {KEY_PAD_PLUS, KEY_PAD_MINUS, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LEFT_CTRL, KEY_Z, KEY_X,
     KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_CAPS_LOCK, KEY_LEFT_SHIFT, KEY_SPACE},
    {KEY_PAD_PLUS, KEY_PAD_MINUS, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LEFT_CTRL, KEY_Z, KEY_X,
     KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_CAPS_LOCK, KEY_LEFT_SHIFT, KEY_SPACE},
    {KEY_PAD_PLUS, KEY_PAD_MINUS, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LEFT_CTRL, KEY_Z, KEY_X,
     KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_CAPS_LOCK, KEY_LEFT_SHIFT, KEY_SPACE},
    {KEY_PAD_PLUS, KEY_PAD_MINUS, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LEFT_CTRL, KEY_Z, KEY_X,
     KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_CAPS_LOCK, KEY_LEFT_SHIFT, KEY_SPACE},
};

int input_action_down(int action)
{
    if (!valid_action(action))
        return 0;
    // Playback returns here, before the user's keys and the joystick can influence the result.
    if (platform_common.playback_requested)
        return KeyDownOrHit(defaults_of_language()[action], 0);
    // The key is asked before the joystick so that its pending hit is consumed even when the
    // joystick alone would answer 1.
    const int down = KeyDownOrHit(platform_common.key_bindings[action], 0);
    if (platform_common.joystick_calibration.calibrated && joystick_action(action))
        return 1;
    return down;
}

int input_action_hit(int action)
{
    if (!valid_action(action))
        return 0;
    if (platform_common.playback_requested)
        return KeyWasHit(default_key_bindings[0][action], 0);
    return KeyWasHit(platform_common.key_bindings[action], 0);
}
