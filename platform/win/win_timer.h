// The timer over the performance counter (interface: platform/common/timer.h).
#pragma once

// Forgets the counter's rate and the frame mark (tests).
void win_timer_reset_for_test();
