// Shared pieces of the demo world's asset generators: tileable value
// noise (hashed lattice, so every run draws the same art), colour helpers
// and the entry points of each generator.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/asset_writers.h"

// Smooth value noise in 0..1 that repeats every `period` units along
// both axes (period a whole number of lattice cells).
float tile_noise(uint32_t seed, float x, float y, int period);
// Sum of octaves of tile_noise, 0..1; the base period doubles per octave.
float tile_fractal(uint32_t seed, float x, float y, int period, int octaves);

struct rgbf {
    float r, g, b;
};
rgbf mix(const rgbf& a, const rgbf& b, float t);
rgbf scale(const rgbf& c, float f);

// The demo world's palette: 16 ramps of 16 shades from dark to bright.
palette_colours demo_palette();
// Index of shade `shade` (0 dark .. 15 bright) of ramp `ramp`.
constexpr uint8_t ramp_index(int ramp, int shade) { return static_cast<uint8_t>(ramp * 16 + shade); }
enum demo_ramp : int {
    RAMP_GREY, RAMP_STONE, RAMP_BRICK, RAMP_WOOD, RAMP_SAND, RAMP_GRASS, RAMP_MOSS, RAMP_WATER,
    RAMP_TEAL, RAMP_LAVA, RAMP_GOLD, RAMP_METAL, RAMP_SLATE, RAMP_SKIN, RAMP_PURPLE, RAMP_KEY,
};

// The level's textures (top levels; the writer adds the mip chains) and
// their animations.
std::vector<txl_texture> demo_textures(const palette_colours& palette);
std::vector<tan_animation> demo_texture_animations();

// 8-bit BMP files with the palette as colour table; rows are `width`
// indices, top row first. Width must be a multiple of 4.
struct bmp_picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bmp_picture(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void put(int x, int y, uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            at(x, y) = c;
    }
};
std::string bmp_bytes(const bmp_picture& picture, const palette_colours& palette);

// The HUD art and glyph sets, written as NAME.BMP into dir.
void write_hud_art(const std::string& dir, const palette_colours& palette);

// The title pictures and the shell's logo, English and German.
void write_title_art(const std::string& dir, const palette_colours& palette);

// Room meshes of a level: reads the level file and the rooms' portal
// lists from source_dir and writes NAME.vrx for every room into out_dir.
void write_room_meshes(const std::string& source_dir, const std::string& level,
                       const std::string& out_dir);

// Models and their animations.
void write_crate(const std::string& dir);
// UnitCube: what an EDIT_OBJECT that stands in for a box zone draws.
void write_unit_cube(const std::string& dir);
void write_lift(const std::string& dir);
// The raft that crosses the forge's lava.
void write_raft(const std::string& dir);
void write_critter(const std::string& dir);
// The brute: the land creature that sleeps, chases and punches.
void write_brute(const std::string& dir);
void write_water(const std::string& dir);
// FROG, SPIDER, BAT, SHARK, GEM, DRIFT, KEYBOW and KEY.
void write_creatures(const std::string& dir);
// The creatures of the deeper levels with their animations: the rat, the
// cobra and the second bat (skinned), and the fish (rigid).
void write_rat(const std::string& dir);
void write_cobra(const std::string& dir);
void write_bat2(const std::string& dir);
void write_fish(const std::string& dir);
void write_hound(const std::string& dir);
// The depths' ogre (the roaming one and the chief share it).
void write_ogre(const std::string& dir);
// The player's body, arms and dizzy stars with their animations.
void write_player(const std::string& dir);
// The caverns' door: a wooden slab that fills a corridor.
void write_door(const std::string& dir);
// The inventory icons of the depths' key and its bow (KEYBOW0..3.BMP,
// KEY0..3.BMP); the pieces' models are among write_creatures'.
void write_item_icons(const std::string& dir, const palette_colours& palette);
// The chasm's crypt: its textures (after the level's others), its models,
// the runes' icons and its stereo samples.
std::vector<txl_texture> crypt_textures();
void write_crypt(const std::string& dir, const palette_colours& palette);

// The movies (320x200 FLIC files) by file name, with their length.
struct demo_movie {
    std::string name;
    std::vector<uint8_t> bytes;
    double seconds = 0;
};
std::vector<demo_movie> demo_movies();
// A movie's sound track (a RIFF WAVE image) of the movie's length, by the
// movie's file name.
std::vector<uint8_t> movie_sound_track(const std::string& movie, double seconds);

// The sounds: the menus' two (main archive), the level's samples and its
// three pieces of music (level archive), and what the data folder holds
// for the sound kit (driver images, their settings files, the setup's
// two test sounds).
void write_main_sounds(const std::string& out);
void write_world_sounds(const std::string& out);
void write_sound_setup(const std::string& out);

// The exit text "exitmsg.bin" from its text source: each line (a line
// starting with '#' is a comment) ends with a 0 byte, the whole scrambled
// as the game programs descramble it. A line wider than the text screen,
// more lines than fit above its last row, or a byte outside printable
// ASCII is a source_fault.
std::string exit_text_image(const std::string& source);

// A resource in the form of a loose compressed file (the resource's name
// with its last character replaced by '_', read from the game's current
// folder): the source's bytes bit-reversed in one gzip stream whose header
// is that of the DOS program. A source that cannot be read or is larger
// than a resource may be is a source_fault.
std::string loose_compressed_image(const std::string& source);
