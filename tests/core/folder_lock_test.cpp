// The game's lock on the folder it writes in, on file systems that refuse
// locks: a network folder that locks only files open for writing, and
// ones that cannot lock at all, where the game plays on without the lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host/host.h"
#include "tests/support/test_files.h"

namespace {

// What the stand-in lock call answers.
int refused_with = 0;

int refusing_lock(int, int)
{
    errno = refused_with;
    return -1;
}

// A network folder: an exclusive lock needs a file open for writing.
int network_lock(int descriptor, int operation)
{
    if ((::fcntl(descriptor, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(descriptor, operation);
}

// The lock file is held by this process (through another descriptor).
bool lock_held()
{
    const int other = ::open("vurda.lck", O_RDONLY | O_CLOEXEC);
    if (other < 0)
        return false;
    const bool held = ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(other);
    return held;
}

TEST(folder_lock, file_systems_that_refuse_locks)
{
    temp_directory folder;
    write_file("MARK.DAT", "");
    const std::string here = std::filesystem::current_path().string();
    const auto cannot_lock = [&](int error) {
        return "The folder '" + here + "' cannot be locked (" + std::strerror(error) +
               "): a second copy of the game started there is not refused.";
    };
    const struct {
        const char* what;
        host_lock_call call;
        int error;
        bool starts;
        bool held;
        std::string refusal;
        std::string note;
    } cases[] = {
        {"a network folder", network_lock, 0, true, true, "", ""},
        {"no lock records left", refusing_lock, ENOLCK, true, false, "", cannot_lock(ENOLCK)},
        {"no locks on the file system", refusing_lock, EOPNOTSUPP, true, false, "", cannot_lock(EOPNOTSUPP)},
        {"no lock call", refusing_lock, ENOSYS, true, false, "", cannot_lock(ENOSYS)},
        {"no lock on a file open for writing", refusing_lock, EBADF, true, false, "", cannot_lock(EBADF)},
        {"another copy", refusing_lock, EWOULDBLOCK, false, false,
         "Another copy of the game is running in the folder '" + here +
             "': two copies there would lose each other's players, so this one does not start.",
         ""},
        {"a failing disk", refusing_lock, EIO, false, false,
         "Cannot keep the game's files in the folder '" + here + "': " + std::strerror(EIO), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refused_with = c.error;
        host_set_folder_lock_call(c.call);
        EXPECT_EQ(host_enter_data_folder("MARK.DAT", host_folder_use::alone), c.starts);
        EXPECT_EQ(lock_held(), c.held);
        EXPECT_EQ(host_folder_refusal(), c.refusal);
        EXPECT_EQ(host_folder_lock_note(), c.note);
        host_folder_lock_leave_copy();
    }
    host_set_folder_lock_call(nullptr);
}

}  // namespace
