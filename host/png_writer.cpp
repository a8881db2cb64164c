// host_write_png: an RGB image as an 8-bit PNG file through libpng.
#include <png.h>

#include <cstdio>
#include <vector>

#include "host/host.h"

// Writes the image row by row through libpng and reports success only if encoding and closing the
// file both worked.
bool host_write_png(const std::string& path, const host_rgb_image& image)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Volatile because it is set after setjmp; a libpng error jumps back there, and a plain local
    // could then be indeterminate.
    volatile bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows are packed, three bytes a pixel; the cast widens the product before it can overflow
        // int.
        for (int y = 0; y < image.height; ++y)
            png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Closing comes first in the test so that it happens even after a failed encode.
    return std::fclose(file) == 0 && ok;
}
