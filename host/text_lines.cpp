// host_read_line: the bytes up to and with the next line end; the line
// end a line closes with.
#include "host/text_lines.h"

bool host_read_line(std::FILE* file, std::string& line)
{
    line.clear();
    text_stream_source source{file};
    const std::string_view end = text_line_take(source, SIZE_MAX, [&](char c) { line += c; });
    line += end;
    return !line.empty();
}

std::string host_line_end_of(const std::string& line)
{
    if (line.ends_with(DOS_LINE_END))
        return DOS_LINE_END;
    if (line.ends_with('\n') || line.ends_with('\r'))
        return line.substr(line.size() - 1);
    return "";
}
