// Settings files line by line: each line whole, with its line end (CR
// LF, LF or CR, as base/text_lines.h splits them), whatever bytes it
// holds; and the end of a line, so that a file is written back with its
// own.
#pragma once

#include <cstdio>
#include <string>

#include "base/text_lines.h"

// The next line with its line end as the file has it (the last one may
// lack it), NUL bytes included; false at the end of the file.
bool host_read_line(std::FILE* file, std::string& line);

// The line end of DOS text files on disk, the settings files' own.
inline constexpr const char* DOS_LINE_END = "\r\n";

// The line end `line` closes with: "\r\n", "\n", "\r", or "" when it has
// none.
std::string host_line_end_of(const std::string& line);
