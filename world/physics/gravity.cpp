// Gravity fields.
#include "world/physics/gravity.h"

#include <cmath>
#include <string>

#include "core/maths.h"
#include "world/objects/object_naming.h"

namespace {

// The attractor whose shell holds the point or lies nearest to it.
const gravity_attractor& nearest_attractor(const gravity_field* field, const vec3& p)
{
    // The callers test for a count of 0 first, because with an empty list this would return slot
    // 0, which holds no added attractor.
    int chosen = 0;
    float best_score = 0;
    float best_below = 0;
    for (int i = 0; i < field->count; ++i) {
        const gravity_attractor& a = field->attractors[i];
        float dist = vec3_length(vsub(p, a.position));
        float below = a.inner_radius - dist;
        float beyond = dist - a.outer_radius;
        // The score is the distance to the shell, 0 inside it. With radii 10 and 20, a distance of
        // 4 scores 6, 23 scores 3 and 15 scores 0.
        float score = below > 0 ? below : beyond > 0 ? beyond : 0;
        bool better;
        if (i == 0)
            better = true;
        else if (score != best_score)
            better = score < best_score;
        else
            better = score == 0 && below > best_below;
        if (better) {
            chosen = i;
            best_score = score;
            best_below = below;
        }
    }
    // When several shells hold the point, the one whose inner radius is nearest below it wins;
    // other ties keep the attractor added first.
    return field->attractors[chosen];
}

vec3 towards(const gravity_attractor& a, const vec3& p)
{
    vec3 u = vsub(a.position, p);
    vec3_normalize(u);
    return u;
}

}  // namespace

// A negative strength is folded into the direction, so pull times strength keeps its value: (0,
// -1, 0) at -5 is stored as (0, 1, 0) at 5. The up vector is stored as given.
void gravity_set_uniform(gravity_field* field, const vec3& up, const vec3& pull, float strength)
{
    field->kind = GRAVITY_UNIFORM;
    field->up = up;
    field->pull = pull;
    field->strength = strength;
    if (strength < 0) {
        field->pull = vneg(pull);
        field->strength = -strength;
    }
}

void gravity_add_attractor(gravity_field* field, const gravity_attractor& attractor)
{
    if (field->kind != GRAVITY_CENTRAL) {
        // Setting a uniform field leaves count alone, so the change of kind has to empty the list.
        field->kind = GRAVITY_CENTRAL;
        field->count = 0;
    }
    if (field->count >= MAX_ATTRACTORS) {
        // Named with the room command's line, when a room file adds it.
        const std::string message =
            "ERROR: more than " + std::to_string(MAX_ATTRACTORS) + " GRAVITY CENTRAL attractors in a room";
        refuse_where(message, current_object_where());
    }
    field->attractors[field->count++] = attractor;
}

// Up is opposite to the pull: away from an attractor of positive strength, towards one that
// pushes. A central field without attractors answers with its stored uniform up.
void gravity_up(vec3* out, const gravity_field* field, const vec3& point)
{
    if (field->kind != GRAVITY_CENTRAL || field->count == 0) {
        *out = field->up;
        return;
    }
    const gravity_attractor& a = nearest_attractor(field, point);
    vec3 u = towards(a, point);
    *out = a.strength > 0 ? vneg(u) : u;
}

// The strength does not fall off with distance; the radii serve to choose the attractor. A
// negative strength turns the result away from it.
void gravity_accel(vec3* out, const gravity_field* field, const vec3& point)
{
    if (field->kind != GRAVITY_CENTRAL || field->count == 0) {
        *out = vscale(field->pull, field->strength);
        return;
    }
    const gravity_attractor& a = nearest_attractor(field, point);
    *out = vscale(towards(a, point), a.strength);
}

float angle_diff(float a, float b)
{
    float d = fmod_positive(a, TWO_PI) - fmod_positive(b, TWO_PI);
    // Both angles lie in [0, 2 pi), so one turn of correction is enough: 0.1 - 6.2 = -6.1 becomes
    // about 0.18.
    if (d > PI)
        d -= TWO_PI;
    if (d < -PI)
        d += TWO_PI;
    return d;
}
