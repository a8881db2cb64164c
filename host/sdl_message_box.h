// The SDL back end's message box, shown while the program's thread goes
// on taking the window's events and the quit signals.
#pragma once

#include <functional>
#include <string>

// Shows the box (caption and text in UTF-8, one OK button) until the user
// closes it, or until `quit_asked`, called every few milliseconds while
// it shows, answers true: the box is then taken down, or, where it cannot
// be (shown by a thread that has no process of its own for it), left to
// go with the program, which no longer waits for it. False, with the
// reason in `why`, when it could not be shown (SDL's reason, or no thread
// for it could be made).
bool host_sdl_message_box(const std::string& caption, const std::string& text,
                          const std::function<bool()>& quit_asked, std::string& why);

// Whether this process is a box's own: the copy of the program that SDL
// starts to show a box. It ends without the program's exit work.
bool host_sdl_in_box_process();
// Ends the process of the box that shows now, if it has one (SIGKILL).
void host_sdl_end_box_process();

// How the box's thread shows the box: SDL's box, unless a test installs a
// stand-in (null puts SDL's back). It returns 0 once the box is closed,
// negative with SDL's error set when it cannot show it.
using host_sdl_box_shower = int (*)(const char* caption, const char* text);
void host_sdl_set_box_shower(host_sdl_box_shower shower);
