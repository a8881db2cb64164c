// The game's lock on the folder it writes in: on file systems that refuse
// locks (a network folder that locks only files open for writing, and
// ones that cannot lock at all, where the game plays on without the
// lock), and with a lock file that its user may not write (one another
// user left).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host/data_folder.h"
#include "tests/support/child_run.h"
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
    const int other = ::open(HOST_FOLDER_LOCK_FILE, O_RDONLY | O_CLOEXEC);
    if (other < 0)
        return false;
    const bool held = ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(other);
    return held;
}

std::string here() { return std::filesystem::current_path().string(); }

std::string cannot_keep(const std::string& why)
{
    return "Cannot keep the game's files in the folder '" + here() + "': " + why;
}

std::string another_copy()
{
    return "Another copy of the game is running in the folder '" + here() +
           "': two copies there would lose each other's players, so this one does not start.";
}

TEST(folder_lock, file_systems_that_refuse_locks)
{
    temp_directory folder;
    write_file("MARK.DAT", "");
    const auto cannot_lock = [&](int error) {
        return "The folder '" + here() + "' cannot be locked: its file system refuses a lock on vurda.lck (" +
               std::strerror(error) + "), so a second copy of the game started there is not refused.";
    };
    using enum host_folder_outcome;
    const struct {
        const char* what;
        int (*call)(int, int);
        int error;
        host_folder_outcome outcome;
        bool held;
        std::string message;
    } cases[] = {
        {"a network folder", network_lock, 0, entered, true, ""},
        {"no lock records left", refusing_lock, ENOLCK, entered_unlocked, false, cannot_lock(ENOLCK)},
        {"no locks on the file system", refusing_lock, EOPNOTSUPP, entered_unlocked, false, cannot_lock(EOPNOTSUPP)},
        {"no lock call", refusing_lock, ENOSYS, entered_unlocked, false, cannot_lock(ENOSYS)},
        {"no lock on a file open for writing", refusing_lock, EBADF, entered_unlocked, false, cannot_lock(EBADF)},
        {"another copy", refusing_lock, EWOULDBLOCK, refused, false, another_copy()},
        {"a failing disk", refusing_lock, EIO, refused, false,
         cannot_keep(std::string("its lock file vurda.lck cannot be locked: ") + std::strerror(EIO))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refused_with = c.error;
        host_folder_hooks.lock = c.call;
        const host_folder_entry entry = host_enter_data_folder("MARK.DAT", host_folder_use::alone);
        EXPECT_EQ(entry.outcome, c.outcome);
        EXPECT_EQ(entry.message, c.message);
        EXPECT_EQ(host_folder.entry.message, c.message);  // kept for the game's log
        EXPECT_EQ(lock_held(), c.held);
        host_folder_reset();
        EXPECT_FALSE(lock_held());
    }
    host_folder_hooks = {};
}

// A lock file that its user may not write, as one that another user left
// in a folder the player may write: the game locks it as it may read it,
// and where no lock can be had says why, naming the file. Each case runs
// as a user other than root, where permissions hold.
TEST(folder_lock, a_lock_file_its_user_may_not_write)
{
    temp_directory folder;
    write_file("MARK.DAT", "");
    const struct {
        const char* what;
        mode_t mode;
        int (*call)(int, int);
        bool other_copy;  // another copy holds the file locked
        std::string refusal;
    } cases[] = {
        {"read-only", 0444, nullptr, false, ""},
        {"read-only, another copy running", 0444, nullptr, true, another_copy()},
        {"read-only, in a network folder", 0444, network_lock, false,
         cannot_keep(std::string("its lock file vurda.lck is read-only for this user, and the folder locks only a "
                                 "file open for writing (") + std::strerror(EBADF) + ")")},
        {"unreadable", 0000, nullptr, false,
         cannot_keep(std::string("its lock file vurda.lck cannot be opened: ") + std::strerror(EACCES))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(HOST_FOLDER_LOCK_FILE);
        write_file(HOST_FOLDER_LOCK_FILE, "");
        ASSERT_EQ(::chmod(HOST_FOLDER_LOCK_FILE, c.mode), 0);
        const child_result run = run_in_child({.other_user = true}, [&] {
            host_folder_hooks.lock = c.call;
            // Another open of the file: its lock shuts out the game's.
            const int other = c.other_copy ? ::open(HOST_FOLDER_LOCK_FILE, O_RDONLY) : -1;
            if (c.other_copy && ::flock(other, LOCK_EX | LOCK_NB) != 0)
                return 10;
            const host_folder_entry entry = host_enter_data_folder("MARK.DAT", host_folder_use::alone);
            std::printf("%s", entry.message.c_str());
            if (entry.entered())
                return lock_held() ? 0 : 11;
            return 1;
        });
        EXPECT_EQ(run.status, c.refusal.empty() ? 0 : 1);
        EXPECT_EQ(run.output, c.refusal);
    }
}

}  // namespace
