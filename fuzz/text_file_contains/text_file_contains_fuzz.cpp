// The setup's search of C:\CONFIG.SYS and C:\AUTOEXEC.BAT for a driver
// list's .C, .NC, .A and .NA directives: the input is cut into the text
// sought and the file searched, a plain file.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "setup/drivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const auto parts = fuzz_split(data, size, 2);
    fuzz_write_file("CONFIG.SYS", parts[1]);
    (void)text_file_contains("CONFIG.SYS", std::string(parts[0]));
    return 0;
}
