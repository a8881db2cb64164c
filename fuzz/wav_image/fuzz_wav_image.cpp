// The sample reader on arbitrary bytes: it either refuses them or
// describes frames that lie wholly inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kits/sound/wav_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    wav_sound sound;
    std::string error;
    if (!wav_parse(data, size, sound, error))
        return 0;
    const std::size_t bytes = std::size_t{sound.frame_count} * sound.channels * sound.bits / 8;
    if (sound.frames < data || sound.frames + bytes > data + size)
        std::abort();
    int sum = 0;
    for (uint32_t f = 0; f < sound.frame_count; ++f)
        for (int c = 0; c < sound.channels; ++c)
            sum += wav_sample(sound, f, c);
    return sum == 1 ? 0 : 0;
}
