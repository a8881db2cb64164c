// DOS names on a case-sensitive filesystem: the host's lookup in the
// current folder and the installed data beneath it.
#include "core/resource.h"
#include "host/data_files.h"

std::string dos_resolve_path(const char* path) { return host_read_path(path); }

std::string dos_local_path(const char* path) { return host_local_path(path); }

FILE* dos_fopen(const char* path, const char* mode) { return host_fopen(path, mode); }
