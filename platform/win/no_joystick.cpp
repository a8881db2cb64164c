// The Windows program reads no joystick: it never calibrates one, so the
// game never asks for a reading.
#include "platform/common/actions.h"

void input_read_joystick() {}
