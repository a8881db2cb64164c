// The end of a program whose connection to the X server breaks.
#pragma once

// Makes a broken connection to the X server end the program as
// host_set_display_lost_hook (host.h) says, a box's own process at once.
// Called once SDL has opened its video on X.
void host_x_watch_connection();
