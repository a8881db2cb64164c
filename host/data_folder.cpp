// Where a program finds the game's data and where it keeps what it
// writes. An installed program (share/vurda beside the bin/ folder that
// holds it) never writes in its data folder: it runs in a per-user folder
// and reads the installed data beneath it. In a build tree the data/
// folder next to the program is used as it is, as is a folder with the
// data that the program is started in. The game holds a lock on the
// folder it writes in for as long as it runs, so that a second copy
// started there is refused instead of writing over the first one's
// player list and player files.
#include "host/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/data_files.h"
#include "host/host.h"

namespace {

namespace fs = std::filesystem;

// The file every program's per-user folder starts with, copied from the
// installed data: the settings that the game and the setup program share.
constexpr const char* SETTINGS_FILE = "vurda.cfg";

fs::path program_folder() { return fs::path(host_program_path()).parent_path(); }

fs::path installed_data_folder()
{
    const fs::path here = program_folder();
    std::error_code error;
    const fs::path folder = here / ".." / "share" / "vurda";
    if (here.empty() || !fs::is_directory(folder, error))
        return {};
    return fs::weakly_canonical(folder, error);
}

bool has_file(const fs::path& folder, const char* name)
{
    std::error_code error;
    return fs::exists(folder / name, error);
}

// The program does not start there: the line on standard error, kept
// for the program to show where a desktop user looks.
host_folder_entry refuse(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return {host_folder_outcome::refused, line};
}

// Names the folder the program cannot write in.
host_folder_entry cannot_write(const fs::path& folder, const std::string& why)
{
    return refuse("Cannot keep the game's files in the folder '" + folder.string() + "': " + why);
}

// A file system that has no locks at all (some network folders): the
// folder is used without one. EBADF: the file is open for writing, as an
// exclusive lock there needs, and still has none.
bool cannot_lock_here(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EBADF;
}

host_folder_entry writable(const fs::path& folder)
{
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return cannot_write(folder, std::strerror(errno));
    return {};
}

host_folder_entry enter(const fs::path& folder)
{
    if (::chdir(folder.c_str()) != 0)
        return cannot_write(folder, std::strerror(errno));
    return {};
}

// The lock file in the current folder, open for writing where its user
// may write it (a network folder locks a file exclusively only then),
// else for reading: a lock file that another user left, read-only, is
// locked so (local file systems lock a file either way). -1 and errno
// when it cannot be opened at all.
int open_lock_file(bool& read_only)
{
    read_only = false;
    const int lock = ::open(HOST_FOLDER_LOCK_FILE, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0 || (errno != EACCES && errno != EPERM))
        return lock;
    read_only = true;
    return ::open(HOST_FOLDER_LOCK_FILE, O_RDONLY | O_CLOEXEC);
}

int lock_call(int descriptor, int operation)
{
    return host_folder_hooks.lock ? host_folder_hooks.lock(descriptor, operation) : ::flock(descriptor, operation);
}

// The game's lock on the folder it runs in (the current one): an advisory
// lock on a file there, held until the process ends (the system drops it
// then, also when the process is killed). The descriptor is not closed.
host_folder_entry hold_folder(const fs::path& folder)
{
    const std::string lock_file = std::string("its lock file ") + HOST_FOLDER_LOCK_FILE;
    bool read_only = false;
    const int lock = open_lock_file(read_only);
    if (lock < 0)
        return cannot_write(folder, lock_file + " cannot be opened: " + std::strerror(errno));
    if (lock_call(lock, LOCK_EX | LOCK_NB) == 0) {
        host_folder.lock = lock;
        return {};
    }
    const int error = errno;
    ::close(lock);
    if (error == EWOULDBLOCK)
        return refuse("Another copy of the game is running in the folder '" + folder.string() +
                      "': two copies there would lose each other's players, so this one does not start.");
    if (read_only && error == EBADF)
        return cannot_write(folder, lock_file + " is read-only for this user, and the folder locks only a file "
                                                "open for writing (" + std::strerror(error) + ")");
    if (!cannot_lock_here(error))
        return cannot_write(folder, lock_file + " cannot be locked: " + std::strerror(error));
    return {host_folder_outcome::entered_unlocked,
            "The folder '" + folder.string() + "' cannot be locked: its file system refuses a lock on " +
                HOST_FOLDER_LOCK_FILE + " (" + std::strerror(error) +
                "), so a second copy of the game started there is not refused."};
}

// Enters the folder (when it is not the current one), after the checks
// that it may be written, and takes its lock for a program that uses it
// alone.
host_folder_entry run_in(const fs::path& folder, bool change_to, bool alone)
{
    host_folder_entry entry = writable(folder);
    if (entry.entered() && change_to)
        entry = enter(folder);
    if (entry.entered() && alone)
        entry = hold_folder(folder);
    return entry;
}

// Runs in the per-user folder, made on first start, with the installed
// data beneath it.
host_folder_entry enter_user_folder(const fs::path& installed, bool alone)
{
    const std::string folder = host_user_data_folder();
    if (folder.empty())
        return cannot_write("~/.local/share/vurda", "neither XDG_DATA_HOME nor HOME names a folder");
    std::error_code error;
    // Whatever path leads there (a symbolic link, ".."): the same folder.
    if (fs::equivalent(folder, installed, error))
        return cannot_write(folder, "it is the installed data folder");
    fs::create_directories(folder, error);
    if (error)
        return cannot_write(folder, error.message());
    const host_folder_entry entry = run_in(folder, true, alone);
    if (!entry.entered())
        return entry;
    host_set_data_beneath(installed.string());
    // The settings start as the installed ones; later runs keep their own.
    const std::string settings = host_local_path(SETTINGS_FILE);
    if (!fs::exists(settings, error)) {
        const std::string installed_settings = host_read_path(SETTINGS_FILE);
        if (installed_settings != settings)
            error = host_copy_up(installed_settings, settings);
        if (error)
            return cannot_write(folder, error.message());
    }
    return entry;
}

// Where the program runs: see host_enter_data_folder.
host_folder_entry choose_folder(const char* marker, bool alone)
{
    std::error_code error;
    const fs::path installed = installed_data_folder();
    const fs::path current = fs::current_path(error);
    const bool in_installed = !installed.empty() && fs::equivalent(current, installed, error);
    if (has_file(".", marker) && !in_installed)
        return run_in(current, false, alone);
    if (!installed.empty() && has_file(installed, marker))
        return enter_user_folder(installed, alone);
    const std::string built = host_data_folder();
    if (!built.empty() && has_file(built, marker))
        return run_in(built, true, alone);
    // Nowhere with the data: the program says what it misses.
    return {};
}

}  // namespace

host_folder_record host_folder;
host_folder_test_hooks host_folder_hooks;

std::string host_program_path()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

std::string host_data_folder()
{
    if (fs::path installed = installed_data_folder(); !installed.empty())
        return installed.string();
    std::error_code error;
    const fs::path built = program_folder() / "data";
    if (program_folder().empty() || !fs::is_directory(built, error))
        return "";
    return fs::weakly_canonical(built, error).string();
}

std::string host_user_data_folder()
{
    // A relative XDG_DATA_HOME is not taken, as the XDG rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return (fs::path(data) / "vurda").string();
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return (fs::path(home) / ".local" / "share" / "vurda").string();
    return "";
}

void host_folder_lock_leave_copy()
{
    if (host_folder.lock >= 0)
        ::close(host_folder.lock);
}

void host_folder_reset()
{
    host_folder_lock_leave_copy();
    host_folder = host_folder_record{};
}

host_folder_entry host_enter_data_folder(const char* marker, host_folder_use use)
{
    host_folder_reset();
    host_folder.entry = choose_folder(marker, use == host_folder_use::alone);
    return host_folder.entry;
}
