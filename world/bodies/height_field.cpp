// Height fields and their four wave kinds.
#include "world/bodies/height_field.h"

#include <cmath>
#include <string>
#include <strings.h>

#include "base/escaped_text.h"
#include "core/oat.h"
#include "graphics/models/height_field_deform.h"
#include "graphics/models/model.h"
#include "world/objects/object_naming.h"

namespace {

// SIN_SIN, SINN_SINN and Atten_Sin_Sin share one record; UP uses phase_x
// as its level and x_speed as its VELOCITY.
struct sine_wave : height_wave {
    // Angle in radians of the term that varies along u; advance_phases wraps it into one turn.
    float phase_x;
    float phase_z;
    // Read only by SINN_SINN: the number of whole waves across the footprint, so 2 fits two waves
    // between u = 0 and u = 1.
    float x_freq;
    float y_freq;
    // Radians per unit of time for the sine kinds.
    float x_speed;
    float y_speed;
    // Share of the term along u; the term along v gets the rest. An X_Y_BLEND of 0.25 gives 0.75
    // here.
    float weight;  // 1 - X_Y_BLEND, held within [0, 1]
};

const sine_wave& as_sine(const height_wave* w) { return *static_cast<const sine_wave*>(w); }

// Wrapping at a full turn leaves the sines unchanged and keeps the phases small, so float
// precision does not decay as time passes.
void advance_phases(height_wave* w, float dt)
{
    auto* s = static_cast<sine_wave*>(w);
    s->phase_x = fmod_positive(s->phase_x + s->x_speed * dt, TWO_PI);
    s->phase_z = fmod_positive(s->phase_z + s->y_speed * dt, TWO_PI);
}

// Two travelling waves, one along each axis, blended by weight. As the weights add up to 1 the
// result stays within -1 and 1.
float sin_sin_height(const height_wave* w, float u, float v)
{
    const sine_wave& s = as_sine(w);
    return (1 - s.weight) * std::sin(s.phase_z + TWO_PI * v) + s.weight * std::sin(s.phase_x + TWO_PI * u);
}

// The time derivative of sin_sin_height: each sine becomes a cosine times the speed of its phase.
// A change to one function needs the matching change in the other.
float sin_sin_speed(const height_wave* w, float u, float v)
{
    const sine_wave& s = as_sine(w);
    return (1 - s.weight) * std::cos(s.phase_z + TWO_PI * v) * s.y_speed +
           s.weight * std::cos(s.phase_x + TWO_PI * u) * s.x_speed;
}

// Standing waves: the phase only swells and sinks the amplitude, while the nodes stay put at
// points where the frequency term is zero. wave_create leaves the phases at 0, so the surface
// starts flat.
float sinn_sinn_height(const height_wave* w, float u, float v)
{
    const sine_wave& s = as_sine(w);
    return (1 - s.weight) * std::sin(s.phase_z) * std::sin(TWO_PI * s.y_freq * v) +
           s.weight * std::sin(s.phase_x) * std::sin(TWO_PI * s.x_freq * u);
}

float sinn_sinn_speed(const height_wave* w, float u, float v)
{
    const sine_wave& s = as_sine(w);
    return (1 - s.weight) * std::sin(TWO_PI * s.y_freq * v) * std::cos(s.phase_z) * s.y_speed +
           s.weight * std::sin(TWO_PI * s.x_freq * u) * std::cos(s.phase_x) * s.x_speed;
}

// The travelling waves of sin_sin_height, each faded along its own axis: full strength at
// coordinate 0, half at 0.5 and nothing at 1.
float atten_height(const height_wave* w, float u, float v)
{
    const sine_wave& s = as_sine(w);
    return (1 - s.weight) * (1 - v) * std::sin(s.phase_z + TWO_PI * v) +
           s.weight * (1 - u) * std::sin(s.phase_x + TWO_PI * u);
}

float atten_speed(const height_wave* w, float u, float v)
{
    const sine_wave& s = as_sine(w);
    return (1 - s.weight) * (1 - v) * std::cos(s.phase_z + TWO_PI * v) * s.y_speed +
           s.weight * (1 - u) * std::cos(s.phase_x + TWO_PI * u) * s.x_speed;
}

// Only phase_x moves. It is a level here, returned by up_height as it stands and not passed
// through a sine.
void up_advance(height_wave* w, float dt)
{
    auto* s = static_cast<sine_wave*>(w);
    s->phase_x = fmod_positive(s->phase_x + s->x_speed * dt, TWO_PI);
}

float up_height(const height_wave* w, float, float) { return as_sine(w).phase_x; }

float up_speed(const height_wave* w, float, float) { return as_sine(w).x_speed; }

float blend_weight(oat_scope* record)
{
    const float w = 1 - oat_need_real(record, "X_Y_BLEND");
    // Clamped so that neither term gets a negative share: an X_Y_BLEND of 1.5 gives -0.5, held at
    // 0.
    return w < 0 ? 0 : (w > 1 ? 1 : w);
}

// The TYPE, matched without regard to case, picks the three functions, which must come from the
// same kind because they read the shared fields differently. Fields a kind does not read stay
// zero.
height_wave* wave_create(oat_scope* record)
{
    const char* type = oat_get_string(record, "TYPE", nullptr);
    auto* s = new sine_wave{};
    if (strcasecmp(type, "SIN_SIN") == 0 || strcasecmp(type, "Atten_Sin_Sin") == 0) {
        const bool atten = strcasecmp(type, "Atten_Sin_Sin") == 0;
        s->advance = advance_phases;
        s->height = atten ? atten_height : sin_sin_height;
        s->vertical_speed = atten ? atten_speed : sin_sin_speed;
        s->phase_x = oat_need_real(record, "X_OFFSET");
        s->phase_z = oat_need_real(record, "Y_OFFSET");
        s->x_speed = oat_need_real(record, "X_SPEED");
        s->y_speed = oat_need_real(record, "Y_SPEED");
        s->weight = blend_weight(record);
    } else if (strcasecmp(type, "SINN_SINN") == 0) {
        s->advance = advance_phases;
        s->height = sinn_sinn_height;
        s->vertical_speed = sinn_sinn_speed;
        s->x_freq = oat_need_real(record, "X_FREQ");
        s->y_freq = oat_need_real(record, "Y_FREQ");
        s->x_speed = oat_need_real(record, "X_SPEED");
        s->y_speed = oat_need_real(record, "Y_SPEED");
        s->weight = blend_weight(record);
    } else if (strcasecmp(type, "UP") == 0) {
        s->advance = up_advance;
        s->height = up_height;
        s->vertical_speed = up_speed;
        s->x_speed = oat_get_real(record, "VELOCITY", 0);
    } else {
        // The record is freed ahead of the refusal, so refuse_where must not return: s would be
        // dangling at the end of the function.
        delete s;
        const std::string message = "ERROR: bad height field TYPE: \"" + escaped_text(type) + "\"";
        refuse_where(message, field_where(record, "TYPE"));
    }
    return s;
}

// Adapter for model_apply_height_field, which passes the wave back as an untyped pointer.
float wave_height(const void* wave, float u, float v)
{
    const auto* w = static_cast<const height_wave*>(wave);
    return w->height(w, u, v);
}

float span_or_one(float span) { return span > 0 ? span : 1.0f; }

}  // namespace

height_field* height_field_create(oat_scope* record, model_instance* instance, float fuse_tolerance)
{
    auto* field = new height_field{};
    field->wave = wave_create(record);
    field->offset = oat_need_real(record, "RANGE_LOW");
    field->scale = (oat_need_real(record, "RANGE_HIGH") - field->offset) * 0.5f;
    vec3 lo, hi, lo2, hi2;
    // Identity transforms keep the bounds in model coordinates, the space the field's transform
    // starts from.
    model_instance_bounds(&lo, &hi, &lo2, &hi2, instance, &mat34_identity, &mat34_identity);
    // A flat footprint (or a flat range) maps with span 1 instead of dividing by 0.
    const float sx = span_or_one(hi.x - lo.x);
    const float sz = span_or_one(hi.z - lo.z);
    const float sy = field->scale != 0 ? field->scale : 1.0f;
    field->transform = mat34_identity;
    // Maps the footprint to 0..1 on x and z. With lo.x = -5 and hi.x = 15 the span is 20, and x =
    // 5 becomes 0.25 + 0.25 = 0.5.
    field->transform.m[0][0] = 1 / sx;
    field->transform.m[1][1] = 1 / sy;
    field->transform.m[2][2] = 1 / sz;
    field->transform.m[3][0] = -lo.x / sx;
    field->transform.m[3][1] = -field->offset / sy;
    field->transform.m[3][2] = -lo.z / sz;
    // The result needs no check: the three diagonal entries are reciprocals of nonzero spans, so
    // the matrix can be inverted.
    mat34_invert(field->inverse, field->transform);
    const oat_value_reading naming(oat_find(record, "BODY"));
    field->source = model_get_instance(oat_get_string(record, "BODY", nullptr), fuse_tolerance);
    return field;
}

void height_field_update(height_field* field, model_instance* instance, float dt)
{
    // The wave moves first, so the deformed model and later height or speed queries use the same
    // phase.
    field->wave->advance(field->wave, dt);
    model_apply_height_field(field->source, field->transform, wave_height, field->wave, field->scale,
                             field->offset, instance);
}

void height_field_free(height_field* field)
{
    model_instance_free(field->source);
    field->source = nullptr;
    // height_wave has no virtual destructor, so the delete must name the real type; wave_create
    // makes every kind as a sine_wave. The height_field record itself is left to the caller.
    delete static_cast<sine_wave*>(field->wave);
    field->wave = nullptr;
}

// Only the point's x and z matter. Points outside the footprint are not clamped; they give u or v
// beyond 0..1 and the wave formula simply continues.
float height_field_height_at(const height_field* field, const vec3& model_point)
{
    vec3 p;
    mat34_transform_point(p, model_point, field->transform);
    return field->wave->height(field->wave, p.x, p.z) * field->scale + field->offset;
}

float height_field_vertical_speed_at(const height_field* field, const vec3& model_point)
{
    vec3 p;
    mat34_transform_point(p, model_point, field->transform);
    // The offset is constant in time, so it adds nothing to the speed; only the scale carries
    // over.
    return field->wave->vertical_speed(field->wave, p.x, p.z) * field->scale;
}
