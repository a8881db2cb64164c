// Force fields.
#include "world/zones/force_field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/escaped_text.h"
#include "core/memory.h"
#include "core/oat.h"
#include "world/physics/phys_object.h"
#include "core/maths.h"

namespace {

// Below this squared distance from the centre or the line, no push.
constexpr float RADIAL_CORE = 0.1f;
// A VELOCITY field drags across its direction at this fraction of along it.
constexpr float ACROSS_DRAG = 0.25f;

// Turns the raw vector v into the force on the body, according to the field's effect. EFFECT_FORCE
// has no case of its own: it takes the default, which returns v unchanged.
vec3 effect_of(const force_field* field, const vec3& v, const phys_object* phys)
{
    switch (field->effect) {
    case EFFECT_ACCELERATION: return vscale(v, phys->mass);
    // Here v is the velocity to reach, and the force grows with the gap d between it and the
    // body's velocity. With v (4,0,0), body velocity (1,0,2), mass 2 and drag_factor 0.5, scale is
    // 1 and d is (3,0,-2). The along part (3,0,0) is kept whole and the across part (0,0,-2) is
    // cut to a quarter, which gives (3,0,-0.5).
    case EFFECT_VELOCITY: {
        const vec3 d = vsub(v, phys->velocity);
        const float scale = phys->mass * field->drag_factor;
        const float length_sq = vlength_sq(v);
        if (length_sq <= 0.0f)  // no direction: all of it is across
            return vscale(d, ACROSS_DRAG * scale);
        const vec3 unit = vscale(v, 1.0f / std::sqrt(length_sq));
        const vec3 along = vscale(unit, vdot(d, unit));
        const vec3 across = vsub(d, along);
        return vscale(vadd(along, vscale(across, ACROSS_DRAG)), scale);
    }
    default: return v;
    }
}

// The push along r, the offset from the centre or the line; false in the
// core round it.
bool radial_push(const force_field* field, const vec3& r, vec3& v)
{
    const float d2 = vlength_sq(r);
    // The bound is on the squared distance, so the core reaches out to about 0.316. It also keeps
    // the divisions below away from zero. v is left unwritten here.
    if (d2 < RADIAL_CORE)
        return false;
    // r still carries its length d, so dividing by d2 leaves a push of magnitude / d, and dividing
    // by the root leaves a constant one. With magnitude 10 at distance 2, that is 5 with falloff
    // and 10 without. A negative magnitude pulls inwards.
    v = vscale(r, field->falloff ? field->magnitude / d2 : field->magnitude / std::sqrt(d2));
    return true;
}

// Takes from p - c its part along a, leaving the offset square to the line through c. The
// projection counts on a having unit length.
vec3 off_axis(const vec3& p, const vec3& c, const vec3& a)
{
    const vec3 d = vsub(p, c);
    return vsub(d, vscale(a, vdot(d, a)));
}

// The raw field vectors. False: the body is in the core round the field's
// centre or line, where the field gives no force at all (whatever its effect).
bool directional(const force_field* f, const phys_object*, const mat34& t, vec3& v)
{
    // Neither the body's position nor the magnitude plays a part: the strength is the length of
    // the direction vector itself.
    mat34_rotate_vector(v, f->direction, t);
    return true;
}

bool point_radial(const force_field* f, const phys_object* phys, const mat34& t, vec3& v)
{
    vec3 c;
    mat34_transform_point(c, f->position, t);
    return radial_push(f, vsub(phys->position, c), v);
}

bool axis_radial(const force_field* f, const phys_object* phys, const mat34& t, vec3& v)
{
    vec3 c, a;
    mat34_transform_point(c, f->position, t);
    mat34_rotate_vector(a, f->axis, t);
    return radial_push(f, off_axis(phys->position, c, a), v);
}

// The cross product of axis and offset points round the line. With a (0,1,0), r (2,0,0) and
// magnitude 5, the product (0,0,-2) is normalised to (0,0,-1) and gives (0,0,-5). The strength is
// therefore the same at any distance outside the core, and falloff is not read.
bool axis_vortex(const force_field* f, const phys_object* phys, const mat34& t, vec3& v)
{
    vec3 c, a;
    mat34_transform_point(c, f->position, t);
    mat34_rotate_vector(a, f->axis, t);
    const vec3 r = off_axis(phys->position, c, a);
    if (vlength_sq(r) < RADIAL_CORE)
        return false;
    vec3 swirl = vcross(a, r);
    // A zero axis gives a zero cross product, which has no direction to push in.
    if (vec3_normalize(swirl) <= 0.0f)
        return false;
    v = vscale(swirl, f->magnitude);
    return true;
}

using raw_field_fn = bool (*)(const force_field*, const phys_object*, const mat34&, vec3&);

// Each raw field function gets its own instance, with the signature that force_field::evaluate
// stores, so the choice of type is made once, at creation.
template <raw_field_fn Raw>
void evaluate(const force_field* field, vec3 out[2], const phys_object* phys, const mat34& transform)
{
    vec3 v;
    // When Raw returns false it may not have written v, so effect_of must not run on it.
    out[0] = Raw(field, phys, transform, v) ? effect_of(field, v, phys) : vec3{0, 0, 0};
    out[1] = {0, 0, 0};
    if (field->sphere_falloff) {
        vec3 centre;
        mat34_transform_point(centre, field->falloff_centre, transform);
        const float distance = std::sqrt(vlength_sq(vsub(phys->position, centre)));
        // Falls in a straight line from 1 at the centre to 0 at the radius: at distance 4 of
        // radius 10 it is 0.6. Without the clamp, distance 15 would give -0.5 and turn the force
        // round. A radius of zero or less gives no force anywhere. The fade scales the finished
        // force, after the effect has been applied.
        const float fade =
            field->falloff_radius > 0.0f ? std::max(0.0f, 1.0f - distance / field->falloff_radius) : 0.0f;
        out[0] = vscale(out[0], fade);
        out[1] = vscale(out[1], fade);
    }
}

// A point goes through the whole placement, while directions and axes are only rotated by it.
// Evaluation later applies the current transform on top of the stored result.
void read_point(force_field* f, oat_scope* r, const mat34& placement)
{
    mat34_transform_point(f->position, *oat_get_vector(r, "POSITION", nullptr), placement);
}

void read_axis(force_field* f, oat_scope* r, const mat34& placement)
{
    mat34_rotate_vector(f->axis, *oat_get_vector(r, "AXIS", nullptr), placement);
}

void create_directional(force_field* f, oat_scope* r, const mat34& placement)
{
    f->evaluate = evaluate<directional>;
    mat34_rotate_vector(f->direction, *oat_get_vector(r, "DIRECTION", nullptr), placement);
}

void create_point_radial(force_field* f, oat_scope* r, const mat34& placement)
{
    f->evaluate = evaluate<point_radial>;
    read_point(f, r, placement);
    f->magnitude = oat_need_real(r, "MAGNITUDE");
    f->falloff = oat_need_bool(r, "FALLOFF");
}

void create_axis_radial(force_field* f, oat_scope* r, const mat34& placement)
{
    f->evaluate = evaluate<axis_radial>;
    read_point(f, r, placement);
    read_axis(f, r, placement);
    f->magnitude = oat_need_real(r, "MAGNITUDE");
    f->falloff = oat_need_bool(r, "FALLOFF");
}

void create_axis_vortex(force_field* f, oat_scope* r, const mat34& placement)
{
    f->evaluate = evaluate<axis_vortex>;
    read_point(f, r, placement);
    read_axis(f, r, placement);
    f->magnitude = oat_need_real(r, "MAGNITUDE");
}

// A create function must set evaluate and read the type's own data. The shared fields are already
// filled when it runs.
struct field_type_entry {
    const char* name;
    void (*create)(force_field* field, oat_scope* record, const mat34& placement);
};

constexpr field_type_entry field_types[] = {
    {"DIRECTIONAL", create_directional},
    {"POINT_RADIAL", create_point_radial},
    {"AXIS_RADIAL", create_axis_radial},
    {"AXIS_VORTEX", create_axis_vortex},
};

}  // namespace

// The caller owns the returned field and releases it with force_field_free.
force_field* force_field_create(oat_scope* record, const mat34& placement)
{
    const char* type = oat_get_string(record, "FIELD_TYPE", nullptr);
    const field_type_entry* entry = nullptr;
    for (const field_type_entry& e : field_types)
        if (std::strcmp(e.name, type) == 0)
            entry = &e;
    // entry is used near the end without a second check, so an unknown type must not get past this
    // branch.
    if (!entry) {
        char message[128];
        // The %.80s cap keeps the closing words of the message inside the 128 bytes, however long
        // the type name is.
        std::snprintf(message, sizeof message, "ERROR: force field TYPE \"%.80s\" not found",
                      escaped_text(type).c_str());
        oat_error(message, record, nullptr);
    }
    // The zeroed record matters: sphere_falloff stays off without its record, and the data a type
    // does not read stays zero.
    auto* field = static_cast<force_field*>(mem_calloc(1, sizeof(force_field)));
    if (oat_find(record, "SPHERE_FALLOFF")) {
        oat_scope* sphere = oat_need_record(record, "SPHERE_FALLOFF");
        field->sphere_falloff = 1;
        mat34_transform_point(field->falloff_centre, *oat_get_vector(sphere, "CENTER", nullptr), placement);
        field->falloff_radius = oat_need_real(sphere, "RADIUS");
    }
    field->destroy = nullptr;
    const char* effect = oat_get_string(record, "EFFECT_TYPE", nullptr);
    if (std::strcmp(effect, "FORCE") == 0) {
        field->effect = EFFECT_FORCE;
    } else if (std::strcmp(effect, "ACCELERATION") == 0) {
        field->effect = EFFECT_ACCELERATION;
    } else if (std::strcmp(effect, "VELOCITY") == 0) {
        field->effect = EFFECT_VELOCITY;
        field->drag_factor = oat_need_real(record, "DRAG_FACTOR");
    } else {
        char message[128];
        std::snprintf(message, sizeof message, "ERROR: bad EFFECT_TYPE: \"%.80s\"",
                      escaped_text(effect).c_str());
        oat_error(message, record, nullptr);
    }
    entry->create(field, record, placement);
    return field;
}

void force_field_free(force_field* field) { mem_free(field); }

// out must have room for two vectors; both are written on every call.
void force_field_eval(const force_field* field, vec3 out[2], const phys_object* phys, const mat34& transform)
{
    field->evaluate(field, out, phys, transform);
}
