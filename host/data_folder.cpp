// Where a program finds the game's data and where it keeps what it
// writes. An installed program (share/vurda beside the bin/ folder that
// holds it) never writes in its data folder: it runs in a per-user folder
// and reads the installed data beneath it. In a build tree the data/
// folder next to the program is used as it is, as is a folder with the
// data that the program is started in. The game holds a lock on the
// folder it writes in for as long as it runs, so that a second copy
// started there is refused instead of writing over the first one's
// player list and player files.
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
// The file that a running game holds locked in the folder it writes in.
constexpr const char* FOLDER_LOCK_FILE = "vurda.lck";

// The descriptor that holds the folder's lock, -1 while none is held.
int held_folder_lock = -1;
// The lock call: the system's flock, or a test's stand-in.
host_lock_call folder_lock_call = ::flock;
// Why the program does not start there (the line on standard error), and
// what the log says of the folder's lock.
std::string folder_refusal;
std::string folder_lock_note;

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
// for the program to show where a desktop user looks; false.
bool refuse(const std::string& line)
{
    folder_refusal = line;
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

// Names the folder the program cannot write in; false.
bool cannot_write(const fs::path& folder, const char* why)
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

bool writable(const fs::path& folder)
{
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return cannot_write(folder, std::strerror(errno));
    return true;
}

bool enter(const fs::path& folder)
{
    if (::chdir(folder.c_str()) != 0)
        return cannot_write(folder, std::strerror(errno));
    return true;
}

// The game's lock on the folder it runs in (the current one): an advisory
// lock on a file there, held until the process ends (the system drops it
// then, also when the process is killed). The descriptor is not closed.
// The file is open for writing: a network folder locks it exclusively
// only then.
bool hold_folder(const fs::path& folder)
{
    const int lock = ::open(FOLDER_LOCK_FILE, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0)
        return cannot_write(folder, std::strerror(errno));
    if (folder_lock_call(lock, LOCK_EX | LOCK_NB) == 0) {
        held_folder_lock = lock;
        return true;
    }
    const int error = errno;
    ::close(lock);
    if (error == EWOULDBLOCK)
        return refuse("Another copy of the game is running in the folder '" + folder.string() +
                      "': two copies there would lose each other's players, so this one does not start.");
    if (!cannot_lock_here(error))
        return cannot_write(folder, std::strerror(error));
    folder_lock_note = "The folder '" + folder.string() + "' cannot be locked (" + std::strerror(error) +
                       "): a second copy of the game started there is not refused.";
    return true;
}

// Runs in the per-user folder, made on first start, with the installed
// data beneath it.
bool enter_user_folder(const fs::path& installed, bool alone)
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
        return cannot_write(folder, error.message().c_str());
    if (!writable(folder) || !enter(folder) || (alone && !hold_folder(folder)))
        return false;
    host_set_data_beneath(installed.string());
    // The settings start as the installed ones; later runs keep their own.
    const std::string settings = host_local_path(SETTINGS_FILE);
    if (!fs::exists(settings, error)) {
        const std::string installed_settings = host_read_path(SETTINGS_FILE);
        if (installed_settings != settings)
            error = host_copy_up(installed_settings, settings);
        if (error)
            return cannot_write(folder, error.message().c_str());
    }
    return true;
}

}  // namespace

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
    if (held_folder_lock >= 0)
        ::close(held_folder_lock);
    held_folder_lock = -1;
}

void host_set_folder_lock_call(host_lock_call call) { folder_lock_call = call ? call : ::flock; }

const std::string& host_folder_refusal() { return folder_refusal; }

const std::string& host_folder_lock_note() { return folder_lock_note; }

bool host_enter_data_folder(const char* marker, host_folder_use use)
{
    folder_refusal.clear();
    folder_lock_note.clear();
    const bool alone = use == host_folder_use::alone;
    std::error_code error;
    const fs::path installed = installed_data_folder();
    const fs::path current = fs::current_path(error);
    const bool in_installed = !installed.empty() && fs::equivalent(current, installed, error);
    if (has_file(".", marker) && !in_installed)
        return writable(current) && (!alone || hold_folder(current));
    if (!installed.empty() && has_file(installed, marker))
        return enter_user_folder(installed, alone);
    const std::string built = host_data_folder();
    if (!built.empty() && has_file(built, marker))
        return writable(built) && enter(built) && (!alone || hold_folder(built));
    // Nowhere with the data: the program says what it misses.
    return true;
}
