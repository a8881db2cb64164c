// The player list (player.lst): the input becomes the file of the current
// directory; the marked player's file is read (a fresh one is written),
// and the list is written back and read again. What the list read comes
// back from its save unchanged: the same names, the same current player
// and the same file at the next save.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "shell/player_files.h"

namespace {

std::string saved_list()
{
    std::ifstream in(PLAYER_LIST_NAME, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    profile = profile_state{};
    fuzz_write_file(PLAYER_LIST_NAME, fuzz_bytes(data, size));
    fuzz_trapped([] {
        player_list_load();
        player_list_save();
        const std::vector<std::string> players = profile.players;
        const std::string current = profile.current;
        const std::string first = saved_list();
        profile.current.clear();
        player_list_load();
        player_list_save();
        if (profile.players != players || profile.current != current || saved_list() != first)
            std::abort();
    });
    return 0;
}
