// The DOS joystick calibration's last step.
#pragma once

#include "platform/common/actions.h"

// Moves each limit towards the centre by 5 % of their distance.
void input_shrink_limits(joystick_calibration_record& calibration);
