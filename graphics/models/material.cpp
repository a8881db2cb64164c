// A material from a triangle's fields, the comparison of two materials,
// and the current material the renderer draws with.
#include "graphics/models/material.h"

#include <cstring>

#include "graphics/models/clump_element.h"
#include "graphics/models/models_state.h"
#include "graphics/textures/texture_anim.h"

// Turns a triangle's drawing fields into a material record, compares two records, and copies a
// record into the shared models.current_material. The basic setter leaves colour and smoothness as
// they were; the full setter calls it and then fills in those two, while the start of the span
// pass sets them to fixed values. The start of the z-buffer pass clears the per-polygon texture
// and light plane fields, which neither setter touches.
void material_from_triangle(material* out, const clump_triangle* t)
{
    std::memset(out, 0, sizeof *out);
    bool textured = t->textured != 0;
    out->texture = textured ? t->texture_index : -1;
    out->colour = textured ? -1 : t->colour;
    // Nearly opaque values become exactly 1, so 0.995 and 1.0 compare equal in material_equal.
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
    // The floats are compared without a tolerance: diffuse values of 0.5 and 0.5001 make two
    // different materials.
    return a->texture == b->texture && a->colour == b->colour && a->opacity == b->opacity &&
           a->ambient == b->ambient && a->diffuse == b->diffuse && a->reflection_kind == b->reflection_kind &&
           a->reflection_param == b->reflection_param && (a->flags & compared) == (b->flags & compared);
}

void material_set_current(const material* m)
{
    bool textured = (m->flags & MATERIAL_TEXTURED) != 0;
    models.current_material.textured = textured ? -1 : 0;
    // The animation frame is looked up at the moment of the call, so the state keeps that frame
    // until a material is set again. A negative index skips the lookup.
    models.current_material.texture = m->texture >= 0 ? texture_anim_current(m->texture) : -1;
    models.current_material.reflection_kind = m->reflection_kind;
    models.current_material.reflection_param = m->reflection_param;
    models.current_material.ambient = m->ambient;
    models.current_material.diffuse = m->diffuse;
    models.current_material.opacity = m->opacity;
}

void material_set_current_full(const material* m)
{
    material_set_current(m);
    models.current_material.colour = m->colour;
    models.current_material.smooth = (m->flags & MATERIAL_SMOOTH) ? -1 : 0;
}

void material_state_begin_span_pass()
{
    models.current_material.colour = -1;
    models.current_material.smooth = 0;
}

void material_state_begin_zbuffer_pass()
{
    models.current_material.texture_origin = nullptr;
    models.current_material.texture_u = nullptr;
    models.current_material.texture_v = nullptr;
    models.current_material.light_plane_normal = nullptr;
    models.current_material.plane_distance = 0;
}
