// host_read_line: the bytes up to and with the next line end.
#include "host/text_lines.h"

bool host_read_line(std::FILE* file, std::string& line)
{
    line.clear();
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}
