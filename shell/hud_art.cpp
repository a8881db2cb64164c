// Loading and freeing the HUD's art.
#include "shell/hud_art.h"

#include <cstring>
#include <span>

#include "core/exit.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "graphics/video/vidsys_state.h"
#include "shell/hud.h"
#include "shell/hud_values.h"

hud_art_record hud_art_set;

namespace {

struct named_art {
    const char* name;
    bitmap* hud_art_record::*slot;
};

const named_art panel_art[] = {
    {"scorefr", &hud_art_record::scorefr},   {"tframe", &hud_art_record::tframe},
    {"healthfr", &hud_art_record::healthfr}, {"check", &hud_art_record::check},
    {"meterfr", &hud_art_record::meterfr},   {"health2", &hud_art_record::health2},
    {"energy", &hud_art_record::energy},     {"pbar", &hud_art_record::pbar},
    {"hat", &hud_art_record::hat},           {"star", &hud_art_record::star},
};

const named_art border_art[] = {
    {"backtile", &hud_art_record::backtile},
    {"topfr", &hud_art_record::topfr},
    {"leftfr", &hud_art_record::leftfr},
    {"cornfr", &hud_art_record::cornfr},
};

// Black is transparent in the art drawn over other pictures; the border
// tile and the frame edges are drawn as they are.
bitmap* load_keyed(const char* name) { return load_bitmap(name, 0, 1, 0, 0); }

bitmap* load_plain(const char* name) { return load_bitmap(name, 0, 0, 0, 0); }

// Cuts count cells of cell_w x cell_h pixels from a strip, cell k at
// x = pitch * k of the strip's top rows. Cells beyond the strip stay null.
template <size_t N>
void cut_cells(std::array<bitmap*, N>& cells, const char* strip_name, int pitch, int cell_w, int cell_h)
{
    bitmap* strip = load_keyed(strip_name);
    if (!strip)
        return;
    // The cells are copied from the strip in the strip's own depth.
    const int bpp = pixel_depth_bytes(strip->depth);
    const int h = cell_h < strip->height ? cell_h : strip->height;
    for (size_t k = 0; k < N; ++k) {
        const int x = pitch * int(k);
        if (x + cell_w > strip->width || !strip->pixels)
            break;
        bitmap* cell = bitmap_alloc(cell_w, h, strip->depth);
        // Rows are stored bottom row first: the top h rows are the last ones.
        for (int row = 0; row < h; ++row) {
            const int from = strip->height - h + row;
            std::memcpy(cell->pixels + size_t(row) * size_t(cell_w) * size_t(bpp),
                        strip->pixels + (size_t(from) * size_t(strip->width) + size_t(x)) * size_t(bpp),
                        size_t(cell_w) * size_t(bpp));
        }
        cells[k] = cell;
    }
    free_bitmap(strip);
}

template <size_t N> void free_cells(std::array<bitmap*, N>& cells)
{
    for (bitmap*& b : cells) {
        free_bitmap(b);
        b = nullptr;
    }
}

void free_named(hud_art_record& art, std::span<const named_art> table)
{
    for (const named_art& a : table) {
        free_bitmap(art.*(a.slot));
        art.*(a.slot) = nullptr;
    }
}

}  // namespace

void hud_load(int)
{
    if (hud_art_set.loaded)
        return;
    hud_art_record& art = hud_art_set;
    cut_cells(art.small, "abc", 9, 8, 8);
    cut_cells(art.large, "abc24", 16, 16, 16);
    cut_cells(art.digits, "iconfnt2", 4, 4, 5);
    for (const named_art& a : panel_art)
        art.*(a.slot) = load_keyed(a.name);
    const char* lungs[4] = {"lung0", "lung1", "lung2", "lung3"};
    for (int i = 0; i < 4; ++i)
        art.lungs[size_t(i)] = load_keyed(lungs[i]);
    for (const named_art& a : border_art)
        art.*(a.slot) = load_plain(a.name);
    vidsys.border = {art.backtile, art.topfr, art.leftfr, art.cornfr};
    art.loaded = 1;
    hud_panels_reset();
    hud_forget_drawn_values();
}

void hud_free()
{
    if (!hud_art_set.loaded)
        return;
    vidsys.border = {};
    hud_art_record& art = hud_art_set;
    free_cells(art.small);
    free_cells(art.large);
    free_cells(art.digits);
    free_cells(art.lungs);
    free_named(art, panel_art);
    free_named(art, border_art);
    art.loaded = 0;
}

const bitmap* hud_art(const char* name)
{
    for (const named_art& a : panel_art)
        if (std::strcmp(a.name, name) == 0)
            return hud_art_set.*(a.slot);
    return nullptr;
}
