// The DOS program's movie files: opened along the search path as plain
// files; its movies follow the DOS display rules.
#include "platform/common/movie_file.h"
#include "platform/common/plain_movie_file.h"

movie_file movie_file_open(const char* name) { return plain_movie_file_open(name); }

void movie_file_close(const movie_file& file) { plain_movie_file_close(file); }

movie_platform_rules movie_platform() { return {}; }
