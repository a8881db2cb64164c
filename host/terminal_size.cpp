// The terminal's size as the terminal reports it, whether the text
// screen fits in it, and the note that says so when it does not.
#include "host/terminal_size.h"

#include <sys/ioctl.h>

#include "host/host.h"

host_terminal_size host_terminal_size_of(int fd)
{
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0)
        return {};
    return {size.ws_col, size.ws_row};
}

bool host_terminal_fits(host_terminal_size size)
{
    if (size.columns == 0 && size.rows == 0)
        return true;
    return size.columns >= HOST_TEXT_COLUMNS && size.rows >= HOST_TEXT_ROWS;
}

std::string host_terminal_size_note(const char* program, host_terminal_size size)
{
    return std::string(program) + " needs a terminal of at least " + std::to_string(HOST_TEXT_COLUMNS) +
           " x " + std::to_string(HOST_TEXT_ROWS) + "; this one is " + std::to_string(size.columns) + " x " +
           std::to_string(size.rows);
}
