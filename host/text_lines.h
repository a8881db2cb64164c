// Text files line by line, as the game's and the setup's settings files
// are read: each line whole, with its line end, whatever bytes it holds.
#pragma once

#include <cstdio>
#include <string>

// The next line with its line feed (the last one may lack it), NUL bytes
// included; false at the end of the file.
bool host_read_line(std::FILE* file, std::string& line);
