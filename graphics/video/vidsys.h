// The game's side of the display: the configured video mode and how it is
// set, the current palette with per-channel hue factors and saved copies
// of the colour tables, the 3D view rectangle inside the screen (full
// screen, or a centred smaller view inside a tiled border and a frame),
// the lock and unlock of the draw page around every frame, presents,
// colour conversion, palette fades and the title-screen mode.
//
// The renderer reads its target from here: the draw pointer
// (vidsys_get_draw_pointer, the view origin in the locked page) and the
// view size (vidsys_get_view_width, vidsys_get_view_height).
#pragma once

#include <cstdint>
#include <cstdio>

// Brightness of the darkest shade step, handed to every palette install.
constexpr float VIDSYS_SHADE_FLOOR = 0.17f;

// Channel layout of a mode, as in vidman_mode_info (masks shifted left by 8).
struct vidsys_pixel_format {
    int red_shift;
    int green_shift;
    int blue_shift;
    uint32_t red_mask;
    uint32_t green_mask;
    uint32_t blue_mask;
    int low_colour;
    int high_colour;
};

// ---- Mode and palette --------------------------------------------------------

// The configured mode (the R line of vurda.cfg); only the first call counts.
void vidsys_init_screen(int width, int height, int colours, int flag);
// Sets the configured mode (fatal when the VESA mode cannot be set), makes
// the view the whole screen and installs the palette again; the tables not
// rebuilt come from the saved copies.
void vidsys_set_graphics(int build_inverse, int build_shade);
// Installs a palette of 256 {blue, green, red} (null: the installed one
// again) and keeps copies of the tables built from it.
void vidsys_set_palette(const uint8_t* palette, int set_hardware);
// Tints the palette by three factors 0..1; the middle arguments are unused.
void vidsys_set_palette_hue(float red, float green, float blue, int unused1, int unused2, int set_hardware);
// Writes "R<width>x<height>x<colours> <flag>\n".
void vidsys_write_config(FILE* file);
// The low-colour flag of the set mode; fatal before a mode is set.
int vidsys_lowcolor();

uint32_t vidsys_rgb_to_pixel(int red, int green, int blue);
void vidsys_pixel_to_rgb(int* red, int* green, int* blue, uint32_t pixel);
// Palette index nearest to a colour of three floats 0..1 (saved tables).
int vidsys_vector_to_palette_index(const float colour[3]);

// The saved tables of the last installed palette and the pixel format of
// the last mode set (load_bitmap's saved_tables option).
const uint8_t* vidsys_saved_shade_table();
const uint8_t* vidsys_saved_inverse_colormap();
const uint8_t (*vidsys_saved_game_palette())[4];
const vidsys_pixel_format* vidsys_saved_pixel_format();

// ---- View ------------------------------------------------------------------

// One view-size step (step > 0 larger, < 0 smaller) or, with full set, the
// whole screen. Returns 1 when the view changed.
int vidsys_resize_view(int full, int step);
// The largest reduced view (0.645 of the screen height), centred.
void vidsys_default_view();
int vidsys_view_is_full();
int vidsys_get_view_width();
int vidsys_get_view_height();
int vidsys_get_view_x();
int vidsys_get_view_y();
void vidsys_save_view_size();
void vidsys_restore_view_size();
// 1: clip and origin to the view; 0: to the whole screen; else nothing.
void vidsys_clip_to_view(int which);
// The next present shows the whole screen and the border is drawn again.
void vidsys_invalidate();

// ---- Border ----------------------------------------------------------------

struct bitmap;

// The HUD's art that the border draws (vidsys.border): the tile
// "backtile", the horizontal frame edge "topfr", the vertical edge "leftfr"
// and the corner "cornfr". The game shell's HUD fills it when it loads its
// art and clears it when the HUD goes; null entries draw nothing.
struct vidsys_border_art {
    bitmap* backtile = nullptr;
    bitmap* topfr = nullptr;
    bitmap* leftfr = nullptr;
    bitmap* cornfr = nullptr;
};

// What the border asks of the HUD above it: the HUD installs it at
// start-up. forget_drawn_values (null: nothing) makes the HUD draw all its
// panels again after the border covered them.
struct vidsys_hud_hooks {
    void (*forget_drawn_values)() = nullptr;
};
extern vidsys_hud_hooks vidsys_hud;

// Redraws the tiled border and the frame round a reduced view (or clears
// the screen pages in full-screen view) when the whole screen is marked.
void vidsys_draw_border();
// Fills the inclusive rectangle with the border tile, anchored to the screen.
void vidsys_tile_rect(int x0, int y0, int x1, int y1);
// Draws the frame round the inclusive rectangle (x0, y0)-(x1, y1) of
// size w x h with the frame edge and corner bitmaps.
void vidsys_draw_frame(int x0, int y0, int x1, int y1, int w, int h);

// ---- Frames ----------------------------------------------------------------

// Starts a frame; returns the draw pointer (the view origin in the page).
uint8_t* vidsys_lock_page();
void vidsys_unlock_page();
// The view origin in the locked page; null outside a frame.
uint8_t* vidsys_get_draw_pointer();
// Shows the view (or the whole screen when asked or marked).
constexpr int PRESENT_VIEW = 0;
constexpr int PRESENT_WHOLE_SCREEN = 1;
void vidsys_present(int whole);
void vidsys_present_screen();
// Shows one inclusive rectangle unless a whole-screen present is pending.
void vidsys_update_rect(int x0, int y0, int x1, int y1);

// ---- Title screen ----------------------------------------------------------

// Sets 640 x 480 x 256 (or 320 x 200 x 256 when that fails) and installs
// the palette ({blue, green, red}); returns 1 when it fell back.
int vidsys_start_title_screen(const uint8_t* palette);
// Clears the pages and sets the game mode again with the saved tables.
void vidsys_end_title_screen();

// ---- Fades -----------------------------------------------------------------

// Fades to black (negative direction) or from black to the palette.
void vidsys_fade(float duration, int direction);
