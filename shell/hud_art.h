// The HUD's art as loaded by hud_load: glyph sets cut from their strips
// and the panel bitmaps by name.
#pragma once

#include <array>

struct bitmap;

constexpr int GLYPH_SET_SIZE = 66;
constexpr int DIGIT_SET_SIZE = 11;
// The eleventh digit glyph: the sign after the air percentage.
constexpr int DIGIT_PERCENT = 10;
// First character of each glyph set.
constexpr int SMALL_GLYPH_FIRST = 32;
constexpr int LARGE_GLYPH_FIRST = 35;

struct hud_art_record {
    int loaded = 0;
    std::array<bitmap*, GLYPH_SET_SIZE> small{};
    std::array<bitmap*, GLYPH_SET_SIZE> large{};
    std::array<bitmap*, DIGIT_SET_SIZE> digits{};
    bitmap* scorefr = nullptr;
    bitmap* tframe = nullptr;
    // The loading bar's frame and the OPTIONS sliders' track.
    bitmap* healthfr = nullptr;
    std::array<bitmap*, 4> lungs{};
    bitmap* check = nullptr;
    // The health and energy meters: their frame and fills.
    bitmap* meterfr = nullptr;
    bitmap* health2 = nullptr;
    bitmap* energy = nullptr;
    bitmap* pbar = nullptr;  // the loading bar's fill
    bitmap* hat = nullptr;
    bitmap* star = nullptr;
    // The view border's tile and frame edges (vidsys.border draws them).
    bitmap* backtile = nullptr;
    bitmap* topfr = nullptr;
    bitmap* leftfr = nullptr;
    bitmap* cornfr = nullptr;
};

extern hud_art_record hud_art_set;
