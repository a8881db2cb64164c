// Test textures, kept apart from the colour tables (both headers name the
// palette size).

#include "graphics/models/material.h"
#include "graphics/models/models_state.h"
#include "graphics/textures/textures.h"
#include "render_fixture.h"

// Builds a square texture with its whole chain of smaller levels, stored one after another in a
// single block. With log2_size 2, the 4x4 level takes texels 0 to 15, the 2x2 level starts at 16
// and the 1x1 level at 20.
test_texture make_texture(int log2_size, const std::function<uint8_t(int u, int v)>& pattern)
{
    test_texture t;
    t.log2_size = log2_size;
    int side = 1 << log2_size;
    t.pixels.assign(texture_block_size(log2_size) + 16, 0);
    for (int v = 0; v < side; ++v)
        for (int u = 0; u < side; ++u)
            t.pixels[static_cast<size_t>(v) * side + u] = pattern(u, v);
    // Each smaller level takes the top-left texel of each 2x2 block.
    size_t offset = static_cast<size_t>(side) * side;
    // Start of the level just above the one being written; offset is the start of the level being
    // written.
    size_t prev = 0;
    for (int s = side / 2; s >= 1; s /= 2) {
        for (int v = 0; v < s; ++v)
            for (int u = 0; u < s; ++u)
                t.pixels[offset + static_cast<size_t>(v) * s + u] =
                    t.pixels[prev + static_cast<size_t>(2 * v) * (2 * s) + 2 * u];
        prev = offset;
        offset += static_cast<size_t>(s) * s;
    }
    return t;
}

// The table entry points into t.pixels, so t must outlive any drawing with this index. Call it
// before draw_eye_polygon, which takes ambient and diffuse from the current material.
void use_texture(int index, const test_texture& t, bool keyed)
{
    textures.table[index] = {t.pixels.data(), 1 << t.log2_size, static_cast<uint32_t>(t.log2_size),
                             keyed ? TEXTURE_COLOUR_KEY : 0};
    models.current_material.textured = -1;
    models.current_material.texture = index;
    models.current_material.ambient = 1.0f;
    models.current_material.diffuse = 0.0f;
    models.current_material.smooth = 0;
}
