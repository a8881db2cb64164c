// The one writer of files written whole (the game's saves, the setup's
// files, the tools' outputs): the new contents go to a new file made for
// them beside the file they replace, never written through a link or into
// a file that was there; it takes the old file's owner (where the user may
// give it) and permissions, reaches the disk and is renamed over the old
// file, so that a failure leaves the old file as it was and no new file
// behind. A file its user may not write is not replaced (root may write
// any). Failures give their reason in the system's words.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// Links followed before a chain of them counts as a loop.
inline constexpr int WHOLE_FILE_MAX_LINK_STEPS = 40;
// Other names tried for a new file while the first one is taken.
inline constexpr int WHOLE_FILE_NAME_TRIES = 100;

// The file at the end of the symbolic links `path` names, which need not
// exist yet: `path` itself when it is no link. "" for a loop of links or a
// link that cannot be read.
inline std::string file_behind_links(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path file = path;
    std::error_code error;
    for (int step = 0; fs::is_symlink(fs::symlink_status(file, error)); ++step) {
        const fs::path to = fs::read_symlink(file, error);
        if (error || step == WHOLE_FILE_MAX_LINK_STEPS)
            return {};
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return file.string();
}

// Why `target` may not be replaced, "" when it may: a missing name may be
// made and a symbolic link there is replaced (never followed); a regular
// file must be the user's to write, as an open for writing finds it.
inline std::string whole_file_refusal(const std::string& target)
{
    struct stat info {};
    if (target.empty())
        return std::strerror(ENOENT);
    if (::lstat(target.c_str(), &info) != 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return "it is a directory";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? "" : std::strerror(errno);
}

namespace whole_file_detail {

// All of `bytes` through the descriptor; 0 or the reason's errno (EIO
// for a write that took nothing without one: a full disk, a size limit).
inline int write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        bytes.remove_prefix(size_t(written));
    }
    return 0;
}

// Fills the new file `fd` and closes it: the owner and permissions of the
// regular file `target` if it is there, the bytes, on the disk before the
// rename (a crash never leaves an empty file in the old one's place).
// 0 or the errno.
inline int fill(int fd, const std::string& target, std::string_view bytes)
{
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away: the new file stays the user's.
        }
        ::fchmod(fd, old.st_mode & 07777);
    }
    int error = write_all(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Makes the new file `new_path` (not when the name is taken, by a file or
// a link) and fills it; 0 or the errno, EEXIST for a taken name, which
// stays as it was. A new file that failed is removed.
inline int make_new(const std::string& new_path, const std::string& target, std::string_view bytes)
{
    const int fd = ::open(new_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    const int error = fill(fd, target, bytes);
    if (error != 0)
        ::unlink(new_path.c_str());
    return error;
}

}  // namespace whole_file_detail

// Writes `bytes` into the new file `new_path` for `target` (see the top):
// "" when all of them are on the disk, else the reason (a name that is
// taken is one: "File exists"); the new file is then gone.
inline std::string whole_file_write_new(const std::string& new_path, const std::string& target,
                                        std::string_view bytes)
{
    if (std::string refused = whole_file_refusal(target); !refused.empty())
        return refused;
    const int error = whole_file_detail::make_new(new_path, target, bytes);
    return error == 0 ? "" : std::strerror(error);
}

// The same under a name of its own beside `target`: TARGET.tmpPID, or
// with ".N" added while that name is taken (a user's own file, a run
// killed before its rename). `*new_path` gets the name.
inline std::string whole_file_write_beside(const std::string& target, std::string_view bytes,
                                           std::string* new_path)
{
    if (std::string refused = whole_file_refusal(target); !refused.empty())
        return refused;
    const std::string first = target + ".tmp" + std::to_string(::getpid());
    int error = EEXIST;
    for (int n = 0; n < WHOLE_FILE_NAME_TRIES && error == EEXIST; ++n) {
        *new_path = n == 0 ? first : first + "." + std::to_string(n);
        error = whole_file_detail::make_new(*new_path, target, bytes);
    }
    return error == 0 ? "" : std::strerror(error);
}

// Renames the whole new file over `target`; "" or the reason, and the new
// file is then gone.
inline std::string whole_file_put_in_place(const std::string& new_path, const std::string& target)
{
    if (std::rename(new_path.c_str(), target.c_str()) == 0)
        return {};
    const int error = errno;
    ::unlink(new_path.c_str());
    return std::strerror(error);
}

// Replaces the name `target` whole (a symbolic link there becomes the new
// file): "" or the reason.
inline std::string replace_named_file(const std::string& target, std::string_view bytes)
{
    std::string new_path;
    if (std::string reason = whole_file_write_beside(target, bytes, &new_path); !reason.empty())
        return reason;
    return whole_file_put_in_place(new_path, target);
}

// Replaces the file `path` stands for whole: a name that is a symbolic
// link stays one, and the file it leads to is replaced. "" or the reason.
inline std::string replace_whole_file(const std::string& path, std::string_view bytes)
{
    const std::string target = file_behind_links(path);
    if (target.empty())
        return std::strerror(ELOOP);
    return replace_named_file(target, bytes);
}
