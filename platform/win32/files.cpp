// Files over host descriptors, and the serial port COM2 over a file.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/data_files.h"
#include "platform/win32/win32_state.h"

namespace {

// Opens, reads, writes and closes host files through integer handles that are the host's own
// descriptors, with a negative number standing for no file. win32_create_file turns the name and
// flags into host terms, then either opens a file or hands a COM name to the serial path. An open
// serial port is a plain descriptor that also has an entry in serial_ports; reads and writes treat
// it like a file, and only the comm state calls need the entry. Failures go through fail, which
// records the last error, with errno values first mapped to the system's codes.
uint32_t error_of_errno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return WIN32_ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR: return WIN32_ERROR_ACCESS_DENIED;
    case EBADF: return WIN32_ERROR_INVALID_HANDLE;
    default: return WIN32_ERROR_WRITE_FAULT;
    }
}

// Returns false so that a caller can record the error and leave in one statement.
bool fail(uint32_t code)
{
    win32_set_last_error(code);
    return false;
}

// "COM1".."COM9", any case, with or without a trailing ':': the port number.
int serial_port_number(const std::string& name)
{
    std::string n = name;
    // "com2:" loses its colon and gives 2; "COM10" has five characters and "COM0" a digit out of
    // range, so both give 0, meaning an ordinary file name.
    if (!n.empty() && n.back() == ':')
        n.pop_back();
    if (n.size() != 4 || std::toupper(uint8_t(n[0])) != 'C' || std::toupper(uint8_t(n[1])) != 'O' ||
        std::toupper(uint8_t(n[2])) != 'M' || n[3] < '1' || n[3] > '9')
        return 0;
    return n[3] - '0';
}

constexpr int SERIAL_PORT = 2;

win32_handle open_serial_port(win32_system& s, int port)
{
    // The configured path wins; the environment variable is read only when the configuration names
    // none.
    std::string path = s.config.serial_path;
    if (path.empty()) {
        const char* named = std::getenv("VURDA_SERIAL");
        path = named ? named : "";
    }
    if (port != SERIAL_PORT || path.empty()) {
        fail(WIN32_ERROR_FILE_NOT_FOUND);
        return WIN32_INVALID_HANDLE;
    }
    // The port is never shared.
    if (!s.serial_ports.empty()) {
        fail(WIN32_ERROR_ACCESS_DENIED);
        return WIN32_INVALID_HANDLE;
    }
    // Opened for writing only and emptied, so each opening of the port starts a new capture.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(error_of_errno(errno));
        return WIN32_INVALID_HANDLE;
    }
    // The entry marks this descriptor as a port and starts it with the default settings;
    // win32_close_handle must erase it, or the port stays taken.
    s.serial_ports[fd] = {};
    return fd;
}

int open_flags(uint32_t access, uint32_t disposition)
{
    const bool read = access & FILE_ACCESS_READ;
    const bool write = access & FILE_ACCESS_WRITE;
    // With neither access bit set the file is opened for reading.
    int flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
    // O_EXCL makes an existing file fail with EEXIST, which the caller sees as access denied.
    case FILE_CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case FILE_CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case FILE_OPEN_ALWAYS: flags |= O_CREAT; break;
    case FILE_TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    case FILE_OPEN_EXISTING:
    default: break;
    }
    return flags | O_CLOEXEC;
}

}  // namespace

win32_handle win32_create_file(const char* name, uint32_t access, uint32_t, const void*, uint32_t disposition,
                               uint32_t, win32_handle)
{
    win32_system& s = win32_state();
    int32_t code;
    if (win32_call_fails("win32_create_file", code)) {
        fail(uint32_t(code));
        return WIN32_INVALID_HANDLE;
    }
    if (!name || !*name || disposition < FILE_CREATE_NEW || disposition > FILE_TRUNCATE_EXISTING) {
        fail(WIN32_ERROR_BAD_PATH);
        return WIN32_INVALID_HANDLE;
    }
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Tested after the separators are changed and on the whole name, so "dir/COM2" is a file and
    // not the port.
    if (const int port = serial_port_number(path))
        return open_serial_port(s, port);
    // Names are found as Windows finds them, without regard to case.
    const int fd = host_open(path, open_flags(access, disposition), 0644);
    if (fd < 0) {
        fail(error_of_errno(errno));
        return WIN32_INVALID_HANDLE;
    }
    return fd;
}

bool win32_read_file(win32_handle handle, void* buffer, uint32_t size, uint32_t* read)
{
    *read = 0;
    if (handle < 0)
        return fail(WIN32_ERROR_INVALID_HANDLE);
    const ssize_t got = ::read(int(handle), buffer, size);
    if (got < 0)
        return fail(error_of_errno(errno));
    *read = uint32_t(got);
    // At the end of the file this is still success, with *read left at 0.
    return true;
}

bool win32_write_file(win32_handle handle, const void* data, uint32_t size, uint32_t* written)
{
    *written = 0;
    int32_t code;
    if (win32_call_fails("win32_write_file", code))
        return fail(uint32_t(code));
    if (handle < 0)
        return fail(WIN32_ERROR_INVALID_HANDLE);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The host may take fewer bytes than asked, so the loop goes on from *written; a 100-byte
    // write taken as 60 and 40 needs two rounds. On failure *written keeps what got through.
    while (*written < size) {
        const ssize_t put = ::write(int(handle), bytes + *written, size - *written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return fail(error_of_errno(errno));
        *written += uint32_t(put);
    }
    return true;
}

bool win32_flush_file_buffers(win32_handle handle)
{
    int32_t code;
    if (win32_call_fails("win32_flush_file_buffers", code))
        return fail(uint32_t(code));
    // Writes go straight to the host; nothing is held back here.
    if (handle < 0 || ::fcntl(int(handle), F_GETFD) < 0)
        return fail(WIN32_ERROR_INVALID_HANDLE);
    return true;
}

bool win32_close_handle(win32_handle handle)
{
    if (handle < 0)
        return fail(WIN32_ERROR_INVALID_HANDLE);
    // Erased before the close, since the host may give the same number to the next file opened,
    // which would then pass for a port.
    win32_state().serial_ports.erase(handle);
    // A switched failure still closes the descriptor.
    int32_t code;
    const bool switched = win32_call_fails("win32_close_handle", code);
    if (::close(int(handle)) != 0)
        return fail(error_of_errno(errno));
    return switched ? fail(uint32_t(code)) : true;
}

int win32_handle_descriptor(win32_handle handle) { return handle < 0 ? -1 : int(handle); }

bool win32_get_comm_state(win32_handle handle, win32_comm_state* state)
{
    int32_t code;
    if (win32_call_fails("win32_get_comm_state", code))
        return fail(uint32_t(code));
    // The settings are only stored and handed back; nothing here applies them to the file behind
    // the port.
    auto& ports = win32_state().serial_ports;
    const auto port = ports.find(handle);
    if (port == ports.end())
        return fail(WIN32_ERROR_INVALID_FUNCTION);
    *state = port->second.state;
    return true;
}

bool win32_set_comm_state(win32_handle handle, const win32_comm_state* state)
{
    int32_t code;
    if (win32_call_fails("win32_set_comm_state", code))
        return fail(uint32_t(code));
    auto& ports = win32_state().serial_ports;
    const auto port = ports.find(handle);
    if (port == ports.end())
        return fail(WIN32_ERROR_INVALID_FUNCTION);
    port->second.state = *state;
    return true;
}
