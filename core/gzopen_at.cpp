// A gzip stream that begins at a byte offset inside a larger file.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "core/resource.h"
#include "host/data_files.h"

gzFile gzopen_at(const char* path, const char* mode, long offset)
{
    const bool reading = std::strchr(mode, 'r') != nullptr;
    const bool appending = std::strchr(mode, 'a') != nullptr;
    int flags = reading ? O_RDONLY : O_WRONLY | O_CREAT;
    if (appending)
        flags |= O_APPEND;
    // Writing at offset 0 truncates as gzopen does; writing further in
    // keeps the bytes before the offset and drops those after it.
    if (!reading && !appending && offset == 0)
        flags |= O_TRUNC;
    const int fd = host_open(path, flags, 0644);
    if (fd == -1)
        return nullptr;
    if (!reading && !appending && offset > 0 && ::ftruncate(fd, offset) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (::lseek(fd, offset, SEEK_SET) != offset) {
        ::close(fd);
        return nullptr;
    }
    gzFile gz = gzdopen(fd, mode);
    if (!gz)
        ::close(fd);
    return gz;
}
