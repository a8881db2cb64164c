// vurda.cfg as the setup reads it and writes it back: the lines it keeps
// come back in their order after its own R and L lines.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "fuzz/support/fuzz_support.h"
#include "setup/config.h"
#include "setup/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file("vurda.cfg", fuzz_bytes(data, size));
    setup_config.chosen_video_mode = video_mode_choice{};
    setup_read_config();
    std::string kept;
    for (const std::string& line : setup_config.config_lines)
        kept += line;
    if (!setup_write_config())
        return 0;
    std::ifstream file("vurda.cfg", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (text.str().size() < kept.size() ||
        text.str().compare(text.str().size() - kept.size(), kept.size(), kept) != 0)
        __builtin_trap();
    return 0;
}
