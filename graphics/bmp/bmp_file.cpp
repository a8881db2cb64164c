// The BMP resource opened by name (".BMP" appended), read in whole
// records, and the count of its bytes after the cursor.
#include "graphics/bmp/bmp_file.h"

#include <cstdio>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "platform/common/spool_read.h"

bmp_file::bmp_file(const char* name, const char* reader) : file_name_(std::string(name) + ".BMP")
{
    handle_ = zopen(file_name_.c_str(), "rb");
    if (!handle_)
        fatal_error("%s: Could not open file '%s'!", reader, escaped_text(file_name_).c_str());
}

bmp_file::~bmp_file()
{
    if (handle_)
        zclose(handle_);
}

void bmp_file::read(void* buffer, int size)
{
    if (size <= 0)
        return;
    if (spool_fread(buffer, size, 1, handle_) != 1)
        graceful_exitf("error reading %s", escaped_text(file_name_).c_str());
}

long long bmp_file::bytes_left() const
{
    if (FILE* stream = handle_->stream) {
        // A plain file: its length from the file itself.
        const long here = std::ftell(stream);
        if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0)
            return -1;
        const long end = std::ftell(stream);
        std::fseek(stream, here, SEEK_SET);
        return end < here ? 0 : end - here;
    }
    const long long used = handle_->cursor - handle_->start;
    return used >= handle_->size ? 0 : handle_->size - used;
}
