// Files written checked to their close: a write counts only once its last
// bytes have left the buffers and the close has not failed (a full disk
// often shows only there). A failure gives its reason in the system's
// words, and a file cut short is removed rather than left to pass for a
// whole one later.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

// Flushes and closes `file`; false when the flush or the close failed, or
// an earlier write to it did (errno then says why; EIO for an earlier
// failure whose reason is gone).
inline bool close_checked(std::FILE* file)
{
    int error = 0;
    if (std::fflush(file) != 0)
        error = errno;
    else if (std::ferror(file))
        error = EIO;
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

// Writes `bytes` to the file `path`, made anew. "" when all of them
// reached it through its close, else the reason; the cut file is then
// removed.
inline std::string write_whole_file(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return std::strerror(errno);
    errno = 0;
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        error = errno ? errno : EIO;
    if (!close_checked(file) && error == 0)
        error = errno;
    if (error == 0)
        return {};
    remove_cut_file(path);
    return std::strerror(error);
}

// Writes `bytes` to `path`.tmp and renames it over `path` once whole, so
// that a failure leaves `path` as it was and no .tmp behind. "" or the
// reason.
inline std::string replace_whole_file(const std::string& path, std::string_view bytes)
{
    const std::string temporary = path + ".tmp";
    if (std::string reason = write_whole_file(temporary, bytes); !reason.empty())
        return reason;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        return std::strerror(error);
    }
    return {};
}
