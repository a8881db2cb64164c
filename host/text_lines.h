// Text files line by line, as the game's and the setup's settings files
// are read: each line whole, with its line end, whatever bytes it holds;
// and the end of a line, so that a file is written back with its own.
#pragma once

#include <cstdio>
#include <string>

// The next line with its line feed (the last one may lack it), NUL bytes
// included; false at the end of the file.
bool host_read_line(std::FILE* file, std::string& line);

// The line end of DOS text files on disk, the settings files' own.
inline constexpr const char* DOS_LINE_END = "\r\n";

// The line end `line` closes with: "\r\n", "\n", or "" when it has none.
std::string host_line_end_of(const std::string& line);
