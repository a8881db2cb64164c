// Materials: the packed drawing state of one polygon or skinned triangle,
// built from the material fields the model reader copied into a triangle
// record, and the renderer's current material state.
#pragma once

#include <cstdint>

#include "core/maths.h"

struct clump_triangle;

enum material_flag : int {
    MATERIAL_DRAWN = 1 << 0,   // ambient is not exactly -1.0
    MATERIAL_SMOOTH = 1 << 1,  // vertex lighting
    MATERIAL_TEXTURED = 1 << 2,
    MATERIAL_COLOUR_KEY = 1 << 3,  // the texture holds texel 255
    MATERIAL_REFRACTION = 1 << 4,
    MATERIAL_SPANS_BONES = 1 << 5,  // skinned triangle using another bone's vertex
    MATERIAL_COLLIDABLE = 1 << 6,
};

struct material {
    int texture;    // texture index, -1 when untextured
    int colour;     // palette index, -1 when textured
    float opacity;  // at most 1.0
    float ambient;
    float diffuse;
    uint8_t reflection_kind;  // 0 none, 1 sphere, 2 plane xz
    float reflection_param;
    int flags;  // material_flag bits
};

void material_from_triangle(material* out, const clump_triangle* triangle);
int material_equal(const material* a, const material* b);

// The current material state (models.current_material).
struct material_state {
    int textured;  // -1 when textured, else 0
    int texture;   // current animation frame of the texture, -1 untextured
    uint8_t reflection_kind;
    float reflection_param;
    float ambient;
    float diffuse;
    float opacity;
    int colour;
    int smooth;  // -1 when smooth, else 0
    // Per-polygon texture state and lighting plane, set by the BSP drawing.
    const vec3* texture_origin;
    const vec3* texture_u;
    const vec3* texture_v;
    const vec3* light_plane_normal;
    float plane_distance;
};

void material_set_current(const material* m);
void material_set_current_full(const material* m);
void material_state_begin_span_pass();
void material_state_begin_zbuffer_pass();
