/*
 * Does nothing with the frame time: the hook's body is empty.
 */
#include "core/frame_hook.h"

void frame_time_hook(float /*dt*/) {}
