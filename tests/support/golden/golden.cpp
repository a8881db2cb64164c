/*
 * Compares an image with a stored PNG, or writes the PNG when the environment asks for it.
 * golden_compare_in builds the path, then either saves the image and stops, or reads the golden
 * and checks the sizes before the bytes. The outcome comes back as text, and an empty string means
 * success.
 */
#include "tests/support/golden/golden.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

bool updating_goldens()
{
    const char* update = std::getenv("VURDA_UPDATE_GOLDENS");
    return update && *update && std::string(update) != "0";
}

bool read_png(const std::string& path, host_rgb_image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // libpng converts what the file holds to three bytes a pixel, the layout the comparison counts
    // on.
    png.format = PNG_FORMAT_RGB;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

std::string golden_compare_in(const std::string& dir, const std::string& name, const host_rgb_image& image)
{
    const std::string path = dir + "/golden/" + name + ".png";
    if (updating_goldens()) {
        std::filesystem::create_directories(dir + "/golden");
        return host_write_png(path, image) ? "" : "cannot write " + path;
    }
    host_rgb_image golden;
    if (!read_png(path, golden))
        return "missing golden " + path + " (VURDA_UPDATE_GOLDENS=1 writes it)";
    if (golden.width != image.width || golden.height != image.height)
        return "golden " + path + " has another size";
    for (size_t i = 0; i < golden.rgb.size() && i < image.rgb.size(); ++i) {
        if (golden.rgb[i] != image.rgb[i]) {
            // Three bytes make a pixel: in an image 4 wide, byte 17 is pixel 5, at x 1, y 1.
            const int pixel = int(i / 3);
            std::ostringstream what;
            what << name << ": first difference at x " << pixel % image.width << ", y "
                 << pixel / image.width;
            return what.str();
        }
    }
    return "";
}
