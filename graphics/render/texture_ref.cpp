// Kept apart from the colour tables: the texture header and the platform's
// colour-table header each name the palette size.

#include "graphics/render/texture_ref.h"

#include "graphics/textures/textures.h"

raster_texture render_texture_of(int index)
{
    raster_texture t;
    if (index < 0 || index >= MAX_TEXTURES)
        return t;
    const texture_entry& e = textures.table[index];
    t.pixels = e.pixels;
    t.size = e.size;
    t.header = e.header;
    t.flags = (e.flags & TEXTURE_COLOUR_KEY) ? RASTER_TEXTURE_KEYED : 0;
    return t;
}
