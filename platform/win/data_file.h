// Data files opened by name along the search path as system file handles
// (the movie library reads from one).
#pragma once

#include <cstdint>

#include "platform/win32/files.h"

// The first directory of the search path in which the name opens with
// these parameters, or the invalid handle. A name that would leave the
// directory (a root, a drive, a ".." element) opens nowhere.
win32_handle open_data_handle(const char* name, uint32_t access, uint32_t share, const void* security,
                              uint32_t disposition, uint32_t flags, win32_handle template_file);
