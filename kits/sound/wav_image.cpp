// The RIFF WAVE reader.
#include "kits/sound/wav_image.h"

#include <cstring>

#include "base/byte_order.h"

namespace {

// Walks the chunks of a RIFF image until it meets the sound data, then points the result at those
// bytes without copying them, so the image must outlive the sound. The format chunk has to come
// before the data chunk, because its channels and bits give the size of a frame. Other chunks are
// stepped over. When a file is refused the frame pointer stays null, though format fields may
// already be filled.
constexpr uint16_t WAVE_FORMAT_PCM = 1;

}  // namespace

bool wav_parse(const uint8_t* image, std::size_t size, wav_sound& out, std::string& error)
{
    out = wav_sound{};
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    // The RIFF size may claim less than the image holds (kit blocks carry
    // a few spare bytes), never more.
    const uint64_t riff_end = 8 + static_cast<uint64_t>(le32(image + 4));
    if (riff_end > size) {
        error = "RIFF size runs past the end of the file";
        return false;
    }
    // The walk stops at the RIFF size, so spare bytes behind it are not taken for chunks.
    const std::size_t end = static_cast<std::size_t>(riff_end);
    bool have_format = false;
    std::size_t at = 12;
    while (at + 8 <= end) {
        const uint8_t* chunk = image + at;
        const uint32_t length = le32(chunk + 4);
        // The loop condition keeps `end - at - 8` from going below zero, while adding a huge
        // length to `at` could wrap.
        if (length > end - at - 8) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "' runs past the end of the file";
            return false;
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A longer format chunk is accepted; only its first 16 bytes are read.
            if (length < 16) {
                error = "format chunk too short";
                return false;
            }
            const uint16_t format = le16(body);
            out.channels = le16(body + 2);
            out.rate = static_cast<int>(le32(body + 4));
            const uint16_t block_align = le16(body + 12);
            out.bits = le16(body + 14);
            if (format != WAVE_FORMAT_PCM) {
                error = "not PCM data";
                return false;
            }
            if (out.channels != 1 && out.channels != 2) {
                error = "only mono and stereo samples play";
                return false;
            }
            if (out.bits != 8 && out.bits != 16) {
                error = "only 8- and 16-bit samples play";
                return false;
            }
            // A rate too large for an int turns negative in the cast and is refused here as well.
            if (out.rate < 1000 || out.rate > 96000) {
                error = "sample rate out of range";
                return false;
            }
            // For 16-bit stereo this must be 2 * 16 / 8 = 4 bytes.
            if (block_align != out.channels * out.bits / 8) {
                error = "block size does not match the format";
                return false;
            }
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) {
                error = "data chunk before the format chunk";
                return false;
            }
            const uint32_t frame_bytes = static_cast<uint32_t>(out.channels * out.bits / 8);
            out.frames = body;
            // A broken frame at the end is dropped: 10 bytes of 4-byte frames give 2. An empty
            // chunk is accepted with a count of 0.
            out.frame_count = length / frame_bytes;
            return true;
        }
        // Chunks start on even offsets, so a length of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<std::size_t>(length) + (length & 1);
    }
    error = have_format ? "no data chunk" : "no format chunk";
    return false;
}
