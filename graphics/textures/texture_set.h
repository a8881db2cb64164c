// The set of texture indices a model or room mesh uses: one bit per
// texture index (bit i = byte i >> 3, bit i & 7).
#pragma once

#include <cstdint>

constexpr int TEXTURE_SET_BITS = 304;

struct texture_set {
    uint8_t bits[TEXTURE_SET_BITS / 8];
};

void texture_set_clear(texture_set* set);
// Sets the bit of every frame of the index's animation, or only the
// index's bit when it has none.
void texture_set_add(texture_set* set, int index);
bool texture_set_has(const texture_set* set, int index);
