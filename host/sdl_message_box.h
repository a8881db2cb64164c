// The SDL back end's message box, shown while the program's thread goes
// on taking the window's events and the quit signals.
#pragma once

#include <functional>
#include <string>

// How a box ended.
enum class host_sdl_box_end {
    closed,               // by the user, or taken down at a quit request
    closed_from_outside,  // its window destroyed or its client killed
    not_shown,            // the reason is in `why`
};

// Shows the box (caption and text in UTF-8, one OK button) until the user
// closes it, or until `quit_asked`, called every few milliseconds while
// it shows, answers true: the box is then taken down, or, where it cannot
// be (shown by a thread that has no process of its own for it), left to
// go with the program, which no longer waits for it. Not shown, with the
// reason in `why`: SDL's reason, or no thread for it could be made.
host_sdl_box_end host_sdl_message_box(const std::string& caption, const std::string& text,
                                      const std::function<bool()>& quit_asked, std::string& why);

// Whether this process is a box's own: the copy of the program that SDL
// starts to show a box. It ends without the program's exit work.
bool host_sdl_in_box_process();
// Whether this thread is the one that shows a box: SDL's box then has a
// connection to the X server of its own here (no process could be made
// for it), beside SDL's calls on the program's connection around it.
bool host_sdl_on_box_thread();
// Whether this thread shows a box the program has left (it no longer
// waits for it: it goes on to its end).
bool host_sdl_on_left_box_thread();
// The box's window was destroyed or its connection to the X server broke
// from outside (called from Xlib's error handlers): the box ends, and the
// program learns that it was closed. A box's process ends at once; a box
// shown by its thread leaves that thread here for good, since it cannot
// return into the box's dead connection, and the program goes on.
[[noreturn]] void host_sdl_box_ended_from_outside();
// Ends the process of the box that shows now, if it has one (SIGKILL,
// only to a process that is surely the box's).
void host_sdl_end_box_process();

// How the box's thread shows the box: SDL's box, unless a test installs a
// stand-in (null puts SDL's back). It returns 0 once the box is closed,
// negative with SDL's error set when it cannot show it.
using host_sdl_box_shower = int (*)(const char* caption, const char* text);
void host_sdl_set_box_shower(host_sdl_box_shower shower);
