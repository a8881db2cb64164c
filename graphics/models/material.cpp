#include "graphics/models/material.h"

#include <cstring>

#include "graphics/models/clump_element.h"
#include "graphics/textures/texture_anim.h"

material_state current_material{};

void material_from_triangle(material* out, const clump_triangle* t)
{
    std::memset(out, 0, sizeof *out);
    bool textured = t->textured != 0;
    out->texture = textured ? t->texture_index : -1;
    out->colour = textured ? -1 : t->colour;
    out->opacity = t->opacity > 0.99f ? 1.0f : t->opacity;
    out->ambient = t->ambient;
    out->diffuse = t->diffuse;
    out->reflection_kind = t->reflection_kind;
    out->reflection_param = t->reflection_param;
    int flags = 0;
    if (t->ambient != -1.0f)
        flags |= MATERIAL_DRAWN;
    if (t->flags & TRIANGLE_VERTEX_LIGHTING)
        flags |= MATERIAL_SMOOTH;
    if (textured)
        flags |= MATERIAL_TEXTURED;
    if (t->flags & TRIANGLE_COLOUR_KEY)
        flags |= MATERIAL_COLOUR_KEY;
    if (t->flags & TRIANGLE_REFRACTION)
        flags |= MATERIAL_REFRACTION;
    if (t->collide)
        flags |= MATERIAL_COLLIDABLE;
    out->flags = flags;
}

int material_equal(const material* a, const material* b)
{
    constexpr int compared = 0x3F;  // bit 6 (collidable) is not compared
    return a->texture == b->texture && a->colour == b->colour && a->opacity == b->opacity &&
           a->ambient == b->ambient && a->diffuse == b->diffuse && a->reflection_kind == b->reflection_kind &&
           a->reflection_param == b->reflection_param && (a->flags & compared) == (b->flags & compared);
}

void material_set_current(const material* m)
{
    bool textured = (m->flags & MATERIAL_TEXTURED) != 0;
    current_material.textured = textured ? -1 : 0;
    current_material.texture = m->texture >= 0 ? texture_anim_current(m->texture) : -1;
    current_material.reflection_kind = m->reflection_kind;
    current_material.reflection_param = m->reflection_param;
    current_material.ambient = m->ambient;
    current_material.diffuse = m->diffuse;
    current_material.opacity = m->opacity;
}

void material_set_current_full(const material* m)
{
    material_set_current(m);
    current_material.colour = m->colour;
    current_material.smooth = (m->flags & MATERIAL_SMOOTH) ? -1 : 0;
}

void material_state_begin_span_pass()
{
    current_material.colour = -1;
    current_material.smooth = 0;
}

void material_state_begin_zbuffer_pass()
{
    current_material.texture_origin = nullptr;
    current_material.texture_u = nullptr;
    current_material.texture_v = nullptr;
    current_material.light_plane_normal = nullptr;
    current_material.plane_distance = 0;
}
