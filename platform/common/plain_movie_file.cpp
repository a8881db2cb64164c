// Movie files opened along the search path as plain files: how the DOS
// program opens them, and how game code run without a PC does too.
#include "platform/common/plain_movie_file.h"

#include <unistd.h>

#include "core/resource.h"

movie_file plain_movie_file_open(const char* name)
{
    const int file = movie_open(name, DOS_O_BINARY);
    return {file, file};
}

void plain_movie_file_close(const movie_file& file)
{
    if (file.descriptor >= 0)
        ::close(file.descriptor);
}
