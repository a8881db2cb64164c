// The setup's driver list file, read over the demo folder's driver images.
#include <cstdio>

#include "fuzz/support/fuzz_support.h"
#include "setup/drivers.h"
#include "tools/writers/sound_writers.h"

// The list parser runs on each input against driver tables that are filled once per process, since
// the scratch directory and the global drivers outlive a call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    static bool drivers_written = false;
    // The first input writes three driver images and scans for them; later inputs skip this and
    // replace only the list file.
    if (!drivers_written) {
        fuzz_write_file("SB.DIG",
                        driver_image_bytes(false, "Creative Labs Sound Blaster", {0x220, 7, 1, -1}));
        fuzz_write_file("HOSTSYN.MDI", driver_image_bytes(true, "Host wavetable synthesizer", {}));
        fuzz_write_file("NULL.MDI", driver_image_bytes(true, "Nothing", {}));
        drivers.files.clear();
        drivers.dig_file_count = driver_find_files(".dig");
        drivers.mdi_file_count = driver_find_files(".mdi");
        drivers_written = true;
    }
    fuzz_write_file("MSSDRVR0.LST", fuzz_bytes(data, size));
    if (std::FILE* file = std::fopen("MSSDRVR0.LST", "r")) {
        driver_parse_list(file);
        std::fclose(file);
    }
    // Checked even when the parse stopped early: a help text or display name past its limit traps,
    // while a value equal to the limit passes.
    for (const driver_choice& choice : drivers.choices)
        if (choice.help.size() > MAX_HELP_LINES || choice.display_name.size() > DRIVER_DISPLAY_NAME_SIZE)
            __builtin_trap();
    return 0;
}
