// host_read_line: the bytes up to and with the next line end; the line
// end a line closes with.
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

std::string host_line_end_of(const std::string& line)
{
    if (line.empty() || line.back() != '\n')
        return "";
    return line.size() >= 2 && line[line.size() - 2] == '\r' ? DOS_LINE_END : "\n";
}
