// RIFF WAVE images: the kit's reader of digital sample files. Only PCM
// (8-bit unsigned or 16-bit signed, one or two channels) is taken; every
// chunk is checked against the image's size before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct wav_sound {
    int channels = 0;                 // 1 or 2
    int bits = 0;                     // 8 or 16
    int rate = 0;                     // frames per second
    const uint8_t* frames = nullptr;  // inside the image
    uint32_t frame_count = 0;
};

// Fills `out` from the image; false with the reason in `error` when the
// image is not a WAVE file the kit can play.
bool wav_parse(const uint8_t* image, std::size_t size, wav_sound& out, std::string& error);

// One channel of one frame as a signed 16-bit value.
inline int wav_sample(const wav_sound& s, uint32_t frame, int channel)
{
    const uint32_t index = frame * static_cast<uint32_t>(s.channels) + static_cast<uint32_t>(channel);
    if (s.bits == 8)
        return (static_cast<int>(s.frames[index]) - 128) * 256;
    return static_cast<int16_t>(s.frames[index * 2] | (s.frames[index * 2 + 1] << 8));
}
