// Files and the serial port. A name is a file of the host (the separator
// may be '\' or '/'); "COM1".."COM4" are serial ports. Only COM2 exists:
// what the program writes to it goes to the file the configuration or
// the environment variable VURDA_SERIAL names.
#pragma once

#include <cstdint>

using win32_handle = intptr_t;
constexpr win32_handle WIN32_INVALID_HANDLE = -1;

// Access.
constexpr uint32_t FILE_ACCESS_READ = 0x80000000u;
constexpr uint32_t FILE_ACCESS_WRITE = 0x40000000u;
// Sharing.
constexpr uint32_t FILE_SHARE_READ = 0x1;
constexpr uint32_t FILE_SHARE_WRITE = 0x2;
// Creation disposition.
enum win32_disposition : uint32_t {
    FILE_CREATE_NEW = 1,
    FILE_CREATE_ALWAYS = 2,
    FILE_OPEN_EXISTING = 3,
    FILE_OPEN_ALWAYS = 4,
    FILE_TRUNCATE_EXISTING = 5,
};
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
// A hint that the file is read from start to end (accepted, no effect here).
constexpr uint32_t FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;

// The invalid handle on failure (the last error says why).
win32_handle win32_create_file(const char* name, uint32_t access, uint32_t share, const void* security,
                               uint32_t disposition, uint32_t flags, win32_handle template_file);
bool win32_read_file(win32_handle handle, void* buffer, uint32_t size, uint32_t* read);
bool win32_write_file(win32_handle handle, const void* data, uint32_t size, uint32_t* written);
bool win32_flush_file_buffers(win32_handle handle);
bool win32_close_handle(win32_handle handle);
// The host descriptor behind a file handle (the movie kit reads from it);
// -1 for the invalid handle.
int win32_handle_descriptor(win32_handle handle);

// ---- Serial ports --------------------------------------------------------------

constexpr uint8_t PARITY_NONE = 0;
constexpr uint8_t ONE_STOP_BIT = 0;

struct win32_comm_state {
    uint32_t baud_rate = 9600;
    uint8_t byte_size = 8;
    uint8_t parity = PARITY_NONE;
    uint8_t stop_bits = ONE_STOP_BIT;
};

// False for a handle that is not a serial port.
bool win32_get_comm_state(win32_handle handle, win32_comm_state* state);
bool win32_set_comm_state(win32_handle handle, const win32_comm_state* state);
