// The headless host keeps the card's last picture and saves it as PNG:
// an 8-bit frame through the DAC and a 16-bit 5-6-5 frame.
#include <png.h>

#include <cstring>
#include <vector>

#include "pc_fixture.h"

namespace {

std::vector<std::uint8_t> read_png(const char* path, int& width, int& height)
{
    // An unreadable file leaves width and height as the caller set them, so callers start from 0
    // and their size checks fail.
    png_image image;
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    if (!png_image_begin_read_from_file(&image, path))
        return pixels;
    // Has to be set before the size is computed: it fixes three bytes per pixel, and the row
    // stride of 0 below packs the rows without gaps.
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        pixels.clear();
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

// Repeating the top bits in the low ones stretches the range to its full width: 63 becomes 252 + 3
// = 255, where a plain shift would stop at 252.
std::uint8_t widen6(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }
// The same for five bits: 31 becomes 248 + 7 = 255, and 16 becomes 128 + 4 = 132.
std::uint8_t widen5(std::uint32_t v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

class headless_png_test : public pc_test {};

}  // namespace

TEST_F(headless_png_test, saves_an_8_bit_frame_through_the_dac)
{
    start();
    int10(0x0013);
    // Sets the first entry once; the DAC moves on by itself after each three writes of red, green
    // and blue, six bits each.
    outp(0x3C8, 0);
    for (int i = 0; i < 256; ++i) {
        outp(0x3C9, static_cast<std::uint8_t>(i >> 2));
        outp(0x3C9, static_cast<std::uint8_t>(63 - (i >> 2)));
        outp(0x3C9, static_cast<std::uint8_t>((i * 7) & 63));
    }
    std::uint8_t* screen = pc_linear_ptr(0xA0000, 64000);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            screen[y * 320 + x] = static_cast<std::uint8_t>(x + y);
    pc_advance_time(20'000'000);  // a vertical retrace presents the page
    ASSERT_TRUE(pc_host().save_png("frame8.png"));

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb = read_png("frame8.png", width, height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Wraps as the byte written to the screen did: the last pixel, 319 + 199 = 518, has
            // colour 6.
            int i = (x + y) & 255;
            const std::uint8_t* p = &rgb[(y * 320 + x) * 3];
            ASSERT_EQ(p[0], widen6(static_cast<std::uint8_t>(i >> 2))) << x << "," << y;
            ASSERT_EQ(p[1], widen6(static_cast<std::uint8_t>(63 - (i >> 2))));
            ASSERT_EQ(p[2], widen6(static_cast<std::uint8_t>((i * 7) & 63)));
        }
}

TEST_F(headless_png_test, saves_a_16_bit_frame_from_the_linear_frame_buffer)
{
    start();
    // Mode 111h is 640x480 in 5-6-5, and bit 14 asks for the linear frame buffer; 004F is the VESA
    // answer for success.
    ASSERT_EQ(ax(int10(0x4F02, 0x4111)), 0x004F);
    std::uint32_t linear = 0;
    ASSERT_TRUE(pc_dpmi_map_physical(0xE0000000u, 640 * 480 * 2, linear));
    std::uint8_t* page = pc_linear_ptr(linear, 640 * 480 * 2);
    // Red grows to the right, green downwards, and blue repeats every 32 steps, so swapped
    // channels or shifted rows show up. The last pixel has red 31, green 63 and blue 1118 & 31 =
    // 30, which makes 0xFFFE.
    auto pixel = [](int x, int y) {
        return static_cast<std::uint16_t>(((x * 31 / 639) << 11) | ((y * 63 / 479) << 5) | ((x + y) & 31));
    };
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint16_t v = pixel(x, y);
            // The card's memory holds the low byte of each pixel first.
            page[(y * 640 + x) * 2] = static_cast<std::uint8_t>(v);
            page[(y * 640 + x) * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
        }
    // Presents the page directly, with no machine time advanced to reach a retrace.
    pc_video_present();
    ASSERT_TRUE(pc_host().save_png("frame16.png"));

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb = read_png("frame16.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint16_t v = pixel(x, y);
            std::uint32_t g = (v >> 5) & 63;
            const std::uint8_t* p = &rgb[(y * 640 + x) * 3];
            ASSERT_EQ(p[0], widen5(v >> 11)) << x << "," << y;
            ASSERT_EQ(p[1], static_cast<std::uint8_t>((g << 2) | (g >> 4)));
            ASSERT_EQ(p[2], widen5(v & 31));
        }
}
