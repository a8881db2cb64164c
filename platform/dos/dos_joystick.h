// The DOS input's start-up: the language line of vurda.cfg and the
// joystick calibration's last step.
#pragma once

#include "platform/common/actions.h"

// Moves each limit towards the centre by 5 % of their distance.
void input_shrink_limits(joystick_calibration_record& calibration);

// The language line ("L n") of vurda.cfg into the game's language (0 for
// a number outside 0 to 3); false when there is no vurda.cfg.
bool input_read_language();
