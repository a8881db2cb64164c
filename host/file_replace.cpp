// Replacing a saved file through a new file beside the one its name
// stands for.
#include "host/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/data_files.h"

namespace {

// Links followed before a chain of them counts as a loop.
constexpr int MAX_LINK_STEPS = 40;

// A missing file may be made; one that exists must be the user's to
// write, as an open for writing would find it (root may write any).
bool user_may_write(const std::string& file)
{
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// All of `contents` through the descriptor; false on a short write (a
// full disk, a size limit) or an error.
bool write_all(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        contents.remove_prefix(size_t(written));
    }
    return true;
}

// The new file gets the owner (where the user may give it) and the
// permissions of the file it replaces.
void take_owner_and_permissions(int fd, const struct stat& old)
{
    const bool owner_differs = old.st_uid != ::geteuid() || old.st_gid != ::getegid();
    if (owner_differs && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only root may give a file away: the new file stays the user's.
    }
    ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

std::string host_linked_file(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path file = host_local_path(path);
    std::error_code error;
    for (int step = 0; fs::is_symlink(fs::symlink_status(file, error)); ++step) {
        const fs::path to = fs::read_symlink(file, error);
        if (error || step == MAX_LINK_STEPS)
            return {};
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return file.string();
}

bool host_replace_file(const std::string& target, const std::string& new_name, std::string_view contents)
{
    if (target.empty() || !user_may_write(target))
        return false;
    const std::string temporary = (std::filesystem::path(target).parent_path() / new_name).string();
    // What a killed save left goes first: the new file is made afresh,
    // never written through a link or into a file of another name.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (struct stat old {}; ::stat(target.c_str(), &old) == 0)
        take_owner_and_permissions(fd, old);
    // On the disk before the rename: a crash never leaves an empty file
    // in the old one's place.
    const bool written = write_all(fd, contents) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool host_save_file(const std::string& path, std::string_view suffix, std::string_view contents)
{
    const std::string target = host_linked_file(path);
    const std::string new_name = std::filesystem::path(target).filename().string() + std::string(suffix);
    return host_replace_file(target, new_name, contents);
}

void host_remove_new_file(const std::string& path, const std::string& new_name)
{
    if (const std::string target = host_linked_file(path); !target.empty())
        ::unlink((std::filesystem::path(target).parent_path() / new_name).c_str());
}

void host_remove_unfinished_save(const std::string& path, std::string_view suffix)
{
    if (const std::string target = host_linked_file(path); !target.empty())
        ::unlink((target + std::string(suffix)).c_str());
}
