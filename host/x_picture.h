// Pictures drawn into the program's window with Xlib, where SDL's
// renderer knows no pixel format of the X server's visual (an 8-bit
// display, whose colour visuals hold 3, 3 and 2 bits of red, green and
// blue).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct host_rgb_image;

class host_x_picture {
public:
    virtual ~host_x_picture() = default;
    // Draws the picture into the whole window, scaled to its aspect
    // (aspect_x : aspect_y) and centred, black around it.
    virtual void draw(const host_rgb_image& picture, int aspect_x, int aspect_y) = 0;
};

// Null, with the reason in `why`, for a window that is not on X or whose
// visual has no channels of red, green and blue (TrueColor, DirectColor).
std::unique_ptr<host_x_picture> host_x_picture_open(SDL_Window* window, std::string& why);
