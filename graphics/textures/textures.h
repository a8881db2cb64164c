// The level's textures and palette: the texture store read from the .pal
// and .txl files, the texture table the rasterizers and the span buffer
// read, and the per-level graphics set-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int MAX_TEXTURES = 300;  // the 300th record is fatal
constexpr int TEXTURE_NAME_SIZE = 8;
#include "platform/common/colour_tables.h"  // PALETTE_ENTRIES

// Default model arena in bytes when the setting is 0. The arena's records
// are larger with 64-bit links than the file format's 32-bit layout, so
// both the default and the configured size are scaled by
// MODEL_ARENA_SCALE.
constexpr uint32_t MODEL_ARENA_DEFAULT = 0x3FFF0;
constexpr uint32_t MODEL_ARENA_SCALE = 2;

// Bytes of a texture of side 2^s with its whole mip chain.
constexpr uint32_t texture_block_size(int s) { return (1u << s) * (1u << s) * 4u / 3u; }

struct texture_store {
    int count = 0;
    std::vector<std::string> names;
    std::vector<uint32_t> headers;  // byte 0 bits 0..4: log2 of the side
    std::vector<uint8_t*> pixels;   // into block
    std::vector<uint8_t> has_key;   // texel 255 occurs in the top level
    std::vector<uint8_t> block;     // every texture's texels
};

enum texture_entry_flag : int {
    TEXTURE_COLOUR_KEY = 1 << 0,
};

struct texture_entry {
    const uint8_t* pixels;
    int size;  // 1 << (header & 31)
    uint32_t header;
    int flags;  // texture_entry_flag
};

struct texture_anim;

// The level's textures and palette in one record.
struct textures_state {
    texture_store store;
    // Entries stored (blue, green, red) when the file lists red, green, blue.
    uint8_t palette[PALETTE_ENTRIES][3] = {};
    // What the rasterizers and the span buffer read, filled from the store.
    texture_entry table[MAX_TEXTURES] = {};
    // Model memory setting in kilobytes (0: the default arena). The shell
    // copies its configured texture_memory_kb (the K line of the
    // configuration or the M switch) here before the level's graphics load.
    int model_memory_kb = 0;
    // One optional animation per texture index, at the index of its first
    // frame (texture_anim.h), owned here.
    texture_anim* anims[MAX_TEXTURES] = {};
};
extern textures_state textures;

// Every field back to its start value; the animations are freed.
void textures_state_reset();

// Reads the palette and the texture list, then sets the graphics mode,
// starts drawing and installs the palette.
void textures_load(const char* level_name);
// The reading half of textures_load: "%sm.pal" (or "mappal.pal") and "%s.txl".
void textures_read(const char* level_name);
void textures_free();
// Fills the texture table from the store and empties every animation slot.
void texture_table_init();

// The first index whose name equals name exactly, else -1.
int texture_find(const char* name);
// The index whose name equals name without regard to case, else -1.
int texture_find_nocase(const char* name);
// The name of the texture with that pixel block, else null.
const char* texture_name_of_data(const uint8_t* pixels);

// Size of the model arena for a setting in kilobytes.
uint32_t model_arena_capacity(int kilobytes);
