// The terminal's size, and the note shown instead of the 80x25 text
// screen while the terminal is smaller than that.
#pragma once

#include <string>

struct host_terminal_size {
    int columns = 0;
    int rows = 0;
    bool operator==(const host_terminal_size&) const = default;
};

// The size of the terminal open at `fd`; 0 x 0 when it does not say.
host_terminal_size host_terminal_size_of(int fd);

// Whether the text screen fits. A terminal that does not say its size (a
// pseudo-terminal nobody sized) is taken to be large enough.
bool host_terminal_fits(host_terminal_size size);

// The note that says what is needed and what there is, e.g.
// "vconfig needs a terminal of at least 80 x 25; this one is 70 x 20".
std::string host_terminal_size_note(const char* program, host_terminal_size size);
