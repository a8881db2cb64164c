// Files written checked to their close: a write counts only once its last
// bytes have left the buffers and the close has not failed (a full disk
// often shows only there). A failure gives its reason in the system's
// words, and a file cut short is removed rather than left to pass for a
// whole one later. Files replaced whole: base/whole_file.h.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

// Flushes `file` and keeps it open (standard output, which the exit
// handlers may still write to); false when the flush failed or an earlier
// write did (errno then says why; EIO for an earlier failure whose reason
// is gone).
inline bool flush_checked(std::FILE* file)
{
    int error = 0;
    if (std::fflush(file) != 0)
        error = errno;
    else if (std::ferror(file))
        error = EIO;
    errno = error;
    return error == 0;
}

// Flushes and closes `file`; false when the flush or the close failed, or
// an earlier write to it did (errno as for flush_checked).
inline bool close_checked(std::FILE* file)
{
    int error = flush_checked(file) ? 0 : errno;
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    errno = error;
    return error == 0;
}

// Removes `path` when it is a regular file: a device or a pipe named as
// the target stays.
inline void remove_cut_file(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        std::remove(path.c_str());
}
