// Fuzz entry for the content builder's reader of text sources (level
// files, portal lists, room files, the exit text): any bytes are read or
// refused with a source_fault, never more. Build with tools/content/source_text.cpp and
// -fsanitize=fuzzer; seeds/ holds sources of the demo world.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "tools/content/art.h"
#include "tools/content/source_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is a file of the scratch directory, which goes with the run.
    fuzz_begin();
    fuzz_write_file("SOURCE.TXT", fuzz_bytes(data, size));
    try {
        for (const source_line& line : source_read("SOURCE.TXT", true))
            (void)source_printable(line.text);
    } catch (const source_fault&) {
    }
    try {
        (void)exit_text_image("SOURCE.TXT");
    } catch (const source_fault&) {
    }
    return 0;
}
