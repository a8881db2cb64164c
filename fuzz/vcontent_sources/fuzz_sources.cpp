// Fuzz entry for the content builder's reader of text sources (level
// files, portal lists, room files, the exit text): any bytes are read or
// refused with a source_fault, never more. Build with tools/content/source_text.cpp and
// -fsanitize=fuzzer; seeds/ holds sources of the demo world.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/content/art.h"
#include "tools/content/source_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/vcontent_source_fuzz." + std::to_string(::getpid());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        for (const source_line& line : source_read(path, true))
            (void)source_printable(line.text);
    } catch (const source_fault&) {
    }
    try {
        (void)exit_text_image(path);
    } catch (const source_fault&) {
    }
    return 0;
}
