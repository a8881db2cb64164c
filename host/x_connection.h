// The end of a program whose connection to the X server breaks or whose
// window is destroyed by another client.
#pragma once

struct SDL_Window;

// Makes a broken connection to the X server, or an error of the server
// that says the program's window is gone, end the program as
// host_set_display_lost_hook (host.h) says, a box's own process at once;
// the server's other errors are said on standard error. Called once SDL
// has opened its video on X.
void host_x_watch_connection();
// The program's window: the server's errors that name it say it is gone.
// Nothing for a window that is not on X.
void host_x_watch_window(SDL_Window* window);
