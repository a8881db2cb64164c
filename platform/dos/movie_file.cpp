// The DOS program's movie files: opened along the search path as plain
// files; its movies follow the DOS display rules.
#include <unistd.h>

#include "core/resource.h"
#include "platform/common/movie_file.h"

movie_file movie_file_open(const char* name)
{
    const int file = movie_open(name, DOS_O_BINARY);
    return {file, file};
}

void movie_file_close(const movie_file& file)
{
    if (file.descriptor >= 0)
        ::close(file.descriptor);
}

movie_platform_rules movie_platform() { return {}; }
