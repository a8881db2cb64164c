// The sound kit's settings files and whole-file loads: the input is cut
// into DIG.INI and the driver file it names, both plain files; the
// settings are read, and the driver file is loaded whole as the kit loads
// files (its size first, then into a block of that size, and into a block
// of the kit's own) and read as a driver image.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "kits/sound/ail.h"
#include "kits/sound/driver_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const auto parts = fuzz_split(data, size, 2);
    fuzz_write_file("DIG.INI", parts[0]);
    fuzz_write_file("SB.DIG", parts[1]);

    ail_ini ini;
    if (!AIL_API_read_INI(&ini, "DIG.INI"))
        std::abort();
    // The names are text the setup shows and the kit looks up.
    if (!std::memchr(ini.device_name, 0, sizeof ini.device_name) ||
        !std::memchr(ini.driver_name, 0, sizeof ini.driver_name))
        std::abort();

    const int32_t file_size = AIL_file_size("SB.DIG");
    if (file_size != int32_t(parts[1].size()))
        std::abort();
    std::vector<uint8_t> block(size_t(file_size) + 1);
    if (AIL_file_read("SB.DIG", block.data()) != block.data())
        std::abort();
    void* own = AIL_file_read("SB.DIG", nullptr);
    if (!own)
        std::abort();
    driver_image image;
    std::string error;
    driver_image_parse(static_cast<const uint8_t*>(own), size_t(file_size), image, error);
    AIL_mem_free_lock(own);
    return 0;
}
