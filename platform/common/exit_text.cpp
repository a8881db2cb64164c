// Reading the exit text file into a buffer, descrambled; a missing file
// gives no text.
#include "platform/common/exit_text.h"

#include <cstdio>

#include "core/resource.h"

size_t exit_text_read(uint8_t* buffer)
{
    std::FILE* file = file_open(EXIT_TEXT_FILE_NAME, "rb");
    if (!file)
        return 0;
    const size_t size = file_read(buffer, 1, EXIT_TEXT_SIZE, file);
    file_close(file);
    exit_text_descramble(buffer, size);
    return size;
}
