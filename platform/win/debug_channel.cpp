// The serial debug channel.
#include "platform/win/debug_channel.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/error_report.h"
#include "platform/win32/files.h"
#include "platform/win32/system.h"

namespace {

int comm_enabled = 0;
win32_handle comm_port = WIN32_INVALID_HANDLE;

// "\n" becomes "\n\r".
std::string with_line_ends(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        out += *p;
        if (*p == '\n')
            out += '\r';
    }
    return out;
}

// Closes the port; false when the close failed (the last error says why).
bool close_port()
{
    const win32_handle port = comm_port;
    comm_port = WIN32_INVALID_HANDLE;
    return port == WIN32_INVALID_HANDLE || win32_close_handle(port);
}

// A failing port is closed before the report, so that the report's own
// copy for the channel cannot fail again.
[[noreturn]] void port_failed(const char* what)
{
    const uint32_t error = win32_get_last_error();
    close_port();
    FatalErrorMessageBox("debug_string", "%s Failed (%X)", what, error);
}

void send(const std::string& bytes)
{
    uint32_t written = 0;
    if (!win32_write_file(comm_port, bytes.data(), uint32_t(bytes.size()), &written) ||
        written != bytes.size())
        port_failed("WriteFile");
}

}  // namespace

void comm_enable() { comm_enabled = 1; }

void comm_init()
{
    if (!comm_enabled)
        return;
    comm_port = win32_create_file("COM2", FILE_ACCESS_READ | FILE_ACCESS_WRITE, 0, nullptr,
                                  FILE_OPEN_EXISTING, 0, WIN32_INVALID_HANDLE);
    if (comm_port == WIN32_INVALID_HANDLE)
        FatalErrorMessageBox("comm_init", "CreateFile Failed (%X)", win32_get_last_error());
    win32_comm_state state;
    if (!win32_get_comm_state(comm_port, &state)) {
        const uint32_t error = win32_get_last_error();
        close_port();
        FatalErrorMessageBox("comm_init", "GetCommState Failed (%X)", error);
    }
    state.baud_rate = SERIAL_BAUD_RATE;
    state.byte_size = 8;
    state.parity = PARITY_NONE;
    state.stop_bits = ONE_STOP_BIT;
    if (!win32_set_comm_state(comm_port, &state)) {
        const uint32_t error = win32_get_last_error();
        close_port();
        FatalErrorMessageBox("comm_init", "SetCommState Failed (%X)", error);
    }
}

// The file behind the port holds what was sent only once its close has
// not failed. Each trace line is written straight through, so a full disk
// shows at that line's write (debug_string); only a file system that
// writes late (a network one) can report it at the close.
void comm_close()
{
    if (!close_port())
        FatalErrorMessageBox("comm_close", "CloseHandle Failed (%X)", win32_get_last_error());
}

void comm_reset()
{
    close_port();
    comm_enabled = 0;
}

void debug_printf(const char* format, ...)
{
    if (comm_port == WIN32_INVALID_HANDLE)
        return;
    char line[DEBUG_LINE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    send(with_line_ends(line));
}

void debug_string(const char* text)
{
    if (comm_port == WIN32_INVALID_HANDLE || !text)
        return;
    // The whole text, however long: no line is cut.
    send(with_line_ends(text));
    if (!win32_flush_file_buffers(comm_port))
        port_failed("FlushFileBuffers");
}
