// Frames to 8-bit RGB: through the palette, or by widening each channel
// field of a 15/16-bit pixel to 8 bits.
#include <bit>

#include "host/host.h"

namespace {

struct channel {
    int shift = 0;
    int width = 0;
    std::uint32_t mask = 0;

    explicit channel(std::uint32_t m) : mask(m)
    {
        if (m != 0) {
            shift = std::countr_zero(m);
            width = std::popcount(m);
        }
    }

    std::uint8_t widen(std::uint32_t pixel) const
    {
        if (width == 0)
            return 0;
        std::uint32_t v = (pixel & mask) >> shift;
        if (width >= 8)
            return static_cast<std::uint8_t>(v >> (width - 8));
        // Repeat the top bits into the low ones: full scale maps to 255.
        std::uint32_t out = v << (8 - width);
        for (int filled = width; filled < 8; filled += width)
            out |= out >> width;
        return static_cast<std::uint8_t>(out);
    }
};

}  // namespace

void host_frame_to_rgb(const host_frame& frame, host_rgb_image& out)
{
    out.width = frame.width;
    out.height = frame.height;
    out.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0)
        return;
    std::uint8_t* dst = out.rgb.data();
    if (frame.bits_per_pixel == 8) {
        static const std::uint8_t black[768] = {};
        const std::uint8_t* palette = frame.palette ? frame.palette : black;
        for (int y = 0; y < frame.height; ++y) {
            const std::uint8_t* src = frame.pixels + static_cast<std::size_t>(y) * frame.pitch;
            for (int x = 0; x < frame.width; ++x) {
                const std::uint8_t* entry = palette + src[x] * 3;
                *dst++ = entry[0];
                *dst++ = entry[1];
                *dst++ = entry[2];
            }
        }
        return;
    }
    // Per-channel lookup over the 16-bit pixel's two bytes keeps the loop short.
    const channel red(frame.red_mask), green(frame.green_mask), blue(frame.blue_mask);
    std::uint8_t low[256][3], high[256][3];
    for (std::uint32_t b = 0; b < 256; ++b) {
        low[b][0] = red.widen(b), low[b][1] = green.widen(b), low[b][2] = blue.widen(b);
        high[b][0] = red.widen(b << 8), high[b][1] = green.widen(b << 8), high[b][2] = blue.widen(b << 8);
    }
    // A field that straddles the byte boundary (green in 5-6-5 and 5-5-5)
    // needs the whole pixel; those channels are widened directly.
    const bool red_split = (frame.red_mask & 0xFF) && (frame.red_mask & 0xFF00);
    const bool green_split = (frame.green_mask & 0xFF) && (frame.green_mask & 0xFF00);
    const bool blue_split = (frame.blue_mask & 0xFF) && (frame.blue_mask & 0xFF00);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* src = frame.pixels + static_cast<std::size_t>(y) * frame.pitch;
        for (int x = 0; x < frame.width; ++x, src += 2) {
            std::uint32_t pixel = src[0] | (src[1] << 8);
            dst[0] =
                red_split ? red.widen(pixel) : static_cast<std::uint8_t>(low[src[0]][0] | high[src[1]][0]);
            dst[1] = green_split ? green.widen(pixel)
                                 : static_cast<std::uint8_t>(low[src[0]][1] | high[src[1]][1]);
            dst[2] =
                blue_split ? blue.widen(pixel) : static_cast<std::uint8_t>(low[src[0]][2] | high[src[1]][2]);
            dst += 3;
        }
    }
}
