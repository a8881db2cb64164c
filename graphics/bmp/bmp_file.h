// An open BMP resource that is closed however the reader leaves.
#pragma once

#include <string>

#include "core/resource.h"

class bmp_file {
public:
    // Opens "<name>.BMP"; missing: fatal "<reader>: Could not open file '<file>'!".
    bmp_file(const char* name, const char* reader);
    ~bmp_file();
    bmp_file(const bmp_file&) = delete;
    bmp_file& operator=(const bmp_file&) = delete;

    zfile* handle() const { return handle_; }
    const char* file_name() const { return file_name_.c_str(); }
    // Reads exactly size bytes; a short read is fatal "error reading <file>".
    void read(void* buffer, int size);
    // Bytes left after the cursor (of the plain file, for a stdio stream),
    // or -1 when the stream cannot tell.
    long long bytes_left() const;

private:
    std::string file_name_;
    zfile* handle_ = nullptr;
};
