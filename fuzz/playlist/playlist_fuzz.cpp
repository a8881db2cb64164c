// Movie playlists (.flm): the input is FUZZ.flm, an archive member, read
// as fli_play reads it before it opens the movie the list names, and its
// volume is worked out for the kit at every sound volume.
#include <cstdlib>

#include "fuzz/support/fuzz_support.h"
#include "shell/movie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_archive({{"FUZZ.flm", fuzz_bytes(data, size)}});
    fuzz_trapped([] {
        movie_playlist list;
        if (!movie_playlist_read("FUZZ.flm", &list))
            std::abort();
        // The pauses the player waits for stay within their bounds.
        if (!(list.fade >= 0 && list.fade <= 2) || !(list.delay >= 0 && list.delay <= 8))
            std::abort();
        for (int sound_volume = 0; sound_volume <= 10; ++sound_volume)
            (void)movie_volume(list, sound_volume);
    });
    fuzz_archive_close();
    return 0;
}
