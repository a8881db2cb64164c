// Bitmaps and the one scaled blitter all 2D drawing goes through: a
// bitmap is drawn at a position with a scale (absolute, or relative to a
// 320 x 200 screen so that the same art fits every resolution), an
// intensity, optional mirroring and an optional colour key, clipped to
// the video manager's clip rectangle and offset by its drawing origin.
#pragma once

#include <cstdint>
#include <optional>

// The pixel formats a bitmap's pixels are stored in, named by their bits:
// palette indices of one byte, or two-byte pixels of 5-5-5 or 5-6-5
// channels (any two-byte layout other than 5-5-5 counts as 16).
enum class pixel_depth : int32_t { bits8 = 8, bits15 = 15, bits16 = 16 };

// Pixels are in the pixel format the loader converted them to (the
// screen's of the moment, or the game mode's): one byte (palette index) in
// 8-bit formats, 16 bits in high-colour formats; depth says which. Rows are
// stored bottom row first unless the loader was asked for upright rows,
// without padding. The transparent colour is 255 in 8-bit bitmaps and 0 in
// 16-bit bitmaps. A bitmap is drawn only in a mode of its own depth.
struct bitmap {
    int32_t width;
    int32_t height;
    uint8_t* pixels;  // width x height pixels, owned (alloc_or_die)
    pixel_depth depth;
};

// A circular list of bitmaps: the frames of an icon (image_list_load
// reads them from icon lists).
struct bitmap_list {
    bitmap* image;
    bitmap_list* next;  // the last links to the first
};

// Widest and highest drawn rectangle: the size of the two step tables.
constexpr int MAX_BLIT_SIZE = 5120;
// Transparent source values of the colour key.
constexpr uint8_t KEY_COLOUR_8 = 255;
constexpr uint16_t KEY_COLOUR_16 = 0;

// A new bitmap with room for width x height pixels of that depth
// (zero-filled; pixels null when the size is 0).
bitmap* bitmap_alloc(int width, int height, pixel_depth depth);
// Frees the pixels and the record; null is allowed.
void free_bitmap(bitmap* b);

// The depth of a pixel format: 8 when it is not high-colour, else 15 or 16
// by the bits its channel masks cover.
pixel_depth pixel_depth_of(int high_colour, uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask);
// Bytes of one pixel of that depth.
int pixel_depth_bytes(pixel_depth depth);
// The depth of the mode set now; none when no mode is set.
std::optional<pixel_depth> mode_pixel_depth();
// 1 when the bitmap has pixels stored in the depth of the mode set now,
// so that a draw reads them as they were stored; else 0.
int bitmap_drawable(const bitmap* b);

// Draws the bitmap with its top-left corner at (x, y) plus the drawing
// origin; target null means the locked draw page (fatal when none is
// locked). The drawn size is the bitmap's size times abs(scale), or with
// relative set times scale x (screen width / 320, screen height / 200).
// Returns 0 when nothing was drawn (no bitmap, no pixels, no mode, or a
// bitmap of another depth than the mode's), else 1.
int draw_scaled_bitmap(const bitmap* b, uint8_t* target, int x, int y, float scale, int relative,
                       float intensity, int mirror_x, int mirror_y, int key);

// The blitter core: stretches a source of sw x sh pixels over the
// inclusive rectangle (x0, y0)-(x1, y1) of the target page (pixel (0, 0)
// at target), clipped to the clip rectangle. The source's first stored
// row is its bottom row. Intensity 0..1 darkens through shade_table in
// 8-bit pages and through the channel scale table (never below the shade
// floor) in 16-bit pages; key skips the transparent source value. The
// source's pixels are read as the target's: a caller drawing a bitmap
// this way checks bitmap_drawable first.
void draw_scaled_pixels(const uint8_t* pixels, int source_width, int source_height, int x0, int y0, int x1,
                        int y1, uint8_t* target, int bytes_per_line, int bytes_per_pixel, int clip_x0,
                        int clip_y0, int clip_x1, int clip_y1, float intensity, int mirror_x, int mirror_y,
                        int key);

// The integer drawn size by the rounding of draw_scaled_bitmap; either
// output may be null. Returns 0 (and outputs 0) when no mode is set.
int bitmap_scaled_size(int width, int height, int* out_width, int* out_height, float scale, int relative);
// The same sizes as floats, each plus 0.5 and not rounded.
int bitmap_scaled_size_f(int width, int height, float* out_width, float* out_height, float scale,
                         int relative);

// Fills the w x h rectangle at (x, y) (plus the drawing origin) with
// copies of the bitmap. The tile phase is (x + offset) modulo the drawn
// tile size when anchored to the screen, offset modulo the tile size when
// anchored to the rectangle; the offset is scaled like the bitmap. A
// bitmap of another depth than the mode's is not drawn.
void draw_tiled_bitmap(const bitmap* b, uint8_t* target, int x, int y, int w, int h, int offset_x,
                       int offset_y, int anchored, float scale, int relative, float intensity, int mirror_x,
                       int mirror_y, int key);

// Fills the rectangle (corners in any order, plus the drawing origin,
// clipped) with a pixel value: bytes in 8-bit modes, 16-bit values in
// high-colour modes. Target null means the locked draw page.
void erase_rect(uint8_t* target, int x0, int y0, int x1, int y1, uint32_t value);
