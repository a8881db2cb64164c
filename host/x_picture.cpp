// The window's picture put with Xlib, in the pixels of the window's own
// visual: each channel of the RGB picture cut to its field's bits. A
// DirectColor visual's colour map (SDL makes the window one it may write)
// gets a straight ramp for each field, so that a field's value stands for
// the same share of full light as in a TrueColor one.
#include "host/x_picture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "host/host.h"

namespace {

// One colour field of the visual's pixels.
struct field {
    // Distance of the field's lowest bit from bit 0: a mask of 0xE0 gives shift 5 and width 3.
    int shift = 0;
    int width = 0;

    // An empty mask has no lowest bit to find, so its shift is set to 0, and its width of 0 makes
    // of() return 0 for each channel value. The cap of 16 bits matches the 16-bit intensities of
    // an XColor.
    explicit field(unsigned long mask)
        : shift(mask ? std::countr_zero(mask) : 0), width(std::min(std::popcount(mask), 16))
    {
    }
    unsigned long maximum() const { return (1ul << width) - 1; }
    // The field's bits of an 8-bit channel value.
    unsigned long of(unsigned value) const
    {
        // A narrow field keeps the channel's top bits, a wide one gets zeros below them: 200
        // becomes 200 >> 5 = 6 in 3 bits, and 200 << 2 = 800 in 10 bits.
        const unsigned long bits = width <= 8 ? value >> (8 - width) : (unsigned long)value << (width - 8);
        return bits << shift;
    }
};

class x_picture final : public host_x_picture {
public:
    x_picture(SDL_Window* sdl_window, Display* display, Window window, const XWindowAttributes& attributes)
        : sdl_window_(sdl_window), display_(display), window_(window), visual_(attributes.visual),
          depth_(attributes.depth)
    {
        // The conversion is worked out once for the 256 values of each channel, already shifted
        // into place, so that draw() makes a pixel by OR-ing three table entries.
        const field red(visual_->red_mask), green(visual_->green_mask), blue(visual_->blue_mask);
        for (unsigned value = 0; value < 256; ++value) {
            red_[value] = red.of(value);
            green_[value] = green.of(value);
            blue_[value] = blue.of(value);
        }
        if (visual_->c_class == DirectColor && attributes.colormap != 0)
            store_ramps(attributes.colormap, {red, green, blue});
        gc_ = XCreateGC(display_, window_, 0, nullptr);
    }

    ~x_picture() override
    {
        drop_image();
        XFreeGC(display_, gc_);
    }

    // A copy would free the same GC and image a second time.
    x_picture(const x_picture&) = delete;
    x_picture& operator=(const x_picture&) = delete;

    void draw(const host_rgb_image& picture, int aspect_x, int aspect_y) override
    {
        int width = 0, height = 0;
        SDL_GetWindowSize(sdl_window_, &width, &height);
        // A zero size would otherwise reach the divisions below or ask Xlib for an empty image.
        if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0)
            return;
        // The image is kept from one draw to the next and made anew only when the window's size
        // changes.
        if (!image_ || image_->width != width || image_->height != height) {
            drop_image();
            image_ = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(width),
                                  unsigned(height), 32, 0);
            if (!image_)
                return;
            // The buffer can be sized only now: Xlib has worked out bytes_per_line, which includes
            // the padding of each line to 32 bits.
            pixels_.assign(std::size_t(image_->bytes_per_line) * std::size_t(height), 0);
            image_->data = pixels_.data();
        }
        // The picture's place: as large as the window takes at its aspect.
        const double shown_w = picture.width;
        // The picture's width is kept and its height follows from the aspect: 320x200 at 4:3
        // counts as 320x240. In a 1000x600 window the scale is min(3.125, 2.5) = 2.5, giving
        // 800x600 with left = 100 and top = 0.
        const double shown_h = double(picture.width) * aspect_y / (aspect_x ? aspect_x : 1);
        const double scale = std::min(width / shown_w, height / shown_h);
        const int w = std::max(1, int(shown_w * scale)), h = std::max(1, int(shown_h * scale));
        const int left = (width - w) / 2, top = (height - h) / 2;
        const unsigned long black = red_[0] | green_[0] | blue_[0];
        // A byte a pixel (8-bit displays) is written as is; other widths
        // through Xlib, which knows their byte order.
        const bool bytes = image_->bits_per_pixel == 8;
        for (int y = 0; y < height; ++y) {
            char* line = image_->data + std::size_t(y) * std::size_t(image_->bytes_per_line);
            const bool inside = y >= top && y < top + h;
            const std::uint8_t* row =
                inside ? &picture.rgb[std::size_t((y - top) * picture.height / h) * picture.width * 3]
                       : nullptr;
            for (int x = 0; x < width; ++x) {
                unsigned long pixel = black;
                if (inside && x >= left && x < left + w) {
                    const std::uint8_t* rgb = row + std::size_t((x - left) * picture.width / w) * 3;
                    pixel = red_[rgb[0]] | green_[rgb[1]] | blue_[rgb[2]];
                }
                if (bytes)
                    line[x] = static_cast<char>(pixel);
                else
                    XPutPixel(image_, x, y, pixel);
            }
        }
        // The borders are part of the image, so the window needs no clearing first. The flush
        // sends the request now instead of leaving it in Xlib's buffer.
        XPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, unsigned(width), unsigned(height));
        XFlush(display_);
    }

private:
    void store_ramps(Colormap colormap, std::initializer_list<field> fields)
    {
        // Same order as the fields the constructor passes.
        const char which[3] = {DoRed, DoGreen, DoBlue};
        int channel = 0;
        for (const field& f : fields) {
            std::vector<XColor> colours;
            for (unsigned long value = 0; value <= f.maximum(); ++value) {
                XColor colour{};
                colour.pixel = value << f.shift;
                // In a 3-bit field, value 3 gets 3 * 65535 / 7 = 28086 and value 7 the full 65535.
                // An empty field has the single value 0, and the divisor of 1 keeps that from
                // dividing by zero.
                const auto light =
                    static_cast<unsigned short>(value * 65535 / (f.maximum() ? f.maximum() : 1));
                colour.red = colour.green = colour.blue = light;
                // Only this channel is written. The pixel has zeros in the other two fields, so
                // without the flag each store would also overwrite their entry 0, which black
                // uses.
                colour.flags = which[channel];
                colours.push_back(colour);
            }
            XStoreColors(display_, colormap, colours.data(), int(colours.size()));
            ++channel;
        }
    }

    void drop_image()
    {
        if (!image_)
            return;
        // XDestroyImage would otherwise free the vector's memory.
        image_->data = nullptr;  // pixels_ holds them
        XDestroyImage(image_);
        image_ = nullptr;
    }

    SDL_Window* sdl_window_;
    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
    std::vector<char> pixels_;
    unsigned long red_[256] = {}, green_[256] = {}, blue_[256] = {};
};

}  // namespace

std::unique_ptr<host_x_picture> host_x_picture_open(SDL_Window* window, std::string& why)
{
    SDL_SysWMinfo info;
    // SDL reads the version to know the layout of the structure it fills, so it must be set before
    // the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        why = "the window is not on an X server";
        return nullptr;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) ||
        !attributes.visual) {
        why = "the X server does not say the window's visual";
        return nullptr;
    }
    const int kind = attributes.visual->c_class;
    if (kind != TrueColor && kind != DirectColor) {
        why = "the window's visual has no fields of red, green and blue";
        return nullptr;
    }
    // The display and window stay SDL's: the picture must be destroyed while that connection is
    // open, since its destructor frees the GC on it.
    return std::make_unique<x_picture>(window, info.info.x11.display, info.info.x11.window, attributes);
}
