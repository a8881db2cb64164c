// The bench's texture goes into the level texture table (kept apart from
// the colour tables: both headers name the palette size).

#include <cstdint>

#include "graphics/textures/textures.h"

void bench_use_texture(const uint8_t* pixels, int log2_size)
{
    textures.table[0] = {pixels, 1 << log2_size, static_cast<uint32_t>(log2_size), 0};
}
