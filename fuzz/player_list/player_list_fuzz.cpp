// The player list (player.lst): the input becomes the file of the current
// directory; the marked player's file is read (a fresh one is written),
// and the list is written back and read again.
#include "fuzz/support/fuzz_support.h"
#include "shell/player_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    profile = profile_state{};
    fuzz_write_file(PLAYER_LIST_NAME, fuzz_bytes(data, size));
    fuzz_trapped([] {
        player_list_load();
        player_list_save();
        player_list_load();
    });
    return 0;
}
