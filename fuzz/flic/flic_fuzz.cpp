// The movie kit's FLIC reader on arbitrary bytes, opened from a descriptor
// as the movie player does: a movie it accepts is played through once and
// into its ring frame, into a buffer of its own size and by its changed
// rectangles, which must lie inside the picture.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "kits/movie/smack.h"

namespace {

// Frames played at most: the checks at open already decoded every frame.
constexpr uint32_t MAX_FRAMES_PLAYED = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file("FUZZ.FLC", fuzz_bytes(data, size));
    const int file = ::open("FUZZ.FLC", O_RDONLY);
    if (file < 0)
        std::abort();
    smack_movie* movie = SmackOpen(file, SMACK_FILE_HANDLE | SMACK_NEED_VOLUME | SMACK_NEED_PAN, -1);
    ::close(file);
    if (!movie)
        return 0;
    std::vector<uint8_t> picture(size_t(movie->width) * movie->height);
    SmackToBuffer(movie, 0, 0, movie->width, movie->height, picture.data(), 0);
    SmackVolumePan(movie, SMACK_ALL_TRACKS, 40000, SMACK_PAN_CENTRE);
    const uint32_t played = std::min(movie->frames + 2, MAX_FRAMES_PLAYED);
    for (uint32_t f = 0; f < played; ++f) {
        SmackDoFrame(movie);
        while (SmackToBufferRect(movie, 0)) {
            if (movie->last_rect_x + movie->last_rect_w > movie->width ||
                movie->last_rect_y + movie->last_rect_h > movie->height)
                std::abort();
        }
        while (SmackWait(movie)) {
        }
        SmackNextFrame(movie);
    }
    SmackClose(movie);
    return 0;
}
