// Adding a texture to a set (every frame of an animated one) and testing
// for one; indices outside the set are ignored.
#include "graphics/textures/texture_set.h"

#include <cstring>

#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"

namespace {

void set_bit(texture_set* set, int index)
{
    if (index < 0 || index >= TEXTURE_SET_BITS)
        return;
    set->bits[index >> 3] |= static_cast<uint8_t>(1u << (index & 7));
}

}  // namespace

void texture_set_clear(texture_set* set) { std::memset(set->bits, 0, sizeof set->bits); }

void texture_set_add(texture_set* set, int index)
{
    const texture_anim* anim = index >= 0 && index < MAX_TEXTURES ? textures.anims[index] : nullptr;
    if (!anim) {
        set_bit(set, index);
        return;
    }
    for (int frame : anim->frames)
        set_bit(set, frame);
}

bool texture_set_has(const texture_set* set, int index)
{
    if (index < 0 || index >= TEXTURE_SET_BITS)
        return false;
    return (set->bits[index >> 3] >> (index & 7)) & 1;
}
