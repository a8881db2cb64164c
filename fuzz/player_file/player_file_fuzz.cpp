// A player's progress file (.plr): the input becomes the current player's
// file beside a world list of twenty worlds; the world select and the
// totals are built from it and the file is written back.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "shell/level.h"
#include "shell/player_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    profile = profile_state{};
    std::string worlds;
    for (int i = 0; i < MAX_WORLDS; ++i)
        worlds += "world" + std::to_string(i) + " TITLE" + std::to_string(i) + " bonus 100 60\r\n";
    fuzz_write_file(WORLD_LIST_NAME, worlds);
    profile.current = "FUZZ";
    fuzz_write_file(player_file_name(profile.current), fuzz_bytes(data, size));
    fuzz_trapped([] {
        world_list_load();
        start_record rec{};
        player_file_load(&rec);
        player_file_save();
        player_file_load(&rec);
    });
    return 0;
}
