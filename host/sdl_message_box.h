// The SDL back end's message box, shown while the program's thread goes
// on taking the window's events and the quit signals.
#pragma once

#include <functional>
#include <string>

// Shows the box (caption and text in UTF-8, one OK button) until the user
// closes it, or until `quit_asked`, called every few milliseconds while
// it shows, answers true: the box is then taken down. False, with SDL's
// reason in `why`, when it could not be shown.
bool host_sdl_message_box(const std::string& caption, const std::string& text,
                          const std::function<bool()>& quit_asked, std::string& why);
