// The end of a program whose connection to the X server breaks. Xlib would
// end it with exit(): the exit handlers then destroy the window on the
// dead connection, where Xlib may wait for ever, and a box's own process,
// a copy of the program, would write the copy's buffers. Instead the
// program ends here, never returning into Xlib.
#include "host/x_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "host/host.h"
#include "host/sdl_message_box.h"
#include "host/terminal_text.h"

namespace {

std::atomic<void (*)()> display_lost_hook{nullptr};

int on_connection_broken(Display* display)
{
    if (host_sdl_in_box_process())
        ::_exit(1);
    const char* name = XDisplayString(display);
    std::fprintf(stderr, "host: the connection to the X server %s is broken; the program ends\n", name ? name : "");
    host_sdl_end_box_process();
    if (void (*hook)() = display_lost_hook.exchange(nullptr))
        hook();
    std::fflush(nullptr);
    host_terminal_give_back_now();
    ::_exit(1);
}

}  // namespace

void host_set_display_lost_hook(void (*hook)()) { display_lost_hook = hook; }

void host_x_watch_connection() { XSetIOErrorHandler(on_connection_broken); }
