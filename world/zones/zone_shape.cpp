// Zone solids.
#include "world/zones/zone_shape.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/escaped_text.h"
#include "core/oat.h"
#include "core/maths.h"

namespace {

// Squared distances from a cone's apex below this count as the apex.
constexpr double CONE_APEX_GUARD = 0.0001;

// The unit-space matrix of a shape that contains no point: every point
// lands at (2, 2, 2), outside both the unit box and the unit sphere.
void make_empty(zone_shape* shape)
{
    shape->type = ZONE_BOX;
    shape->to_unit = mat34{};
    shape->to_unit.m[3][0] = shape->to_unit.m[3][1] = shape->to_unit.m[3][2] = 2.0f;
}

[[noreturn]] void bad_value(const char* message, const oat_value* value)
{
    oat_error(message, nullptr, value);
}

// "ZONE BOX ( ax ay az  bx by bz )", the words and parentheses exact.
void parse_box_string(zone_shape* shape, oat_value* value)
{
    const char* text = oat_value_string(value);
    float v[6];
    // Stays -1 unless sscanf gets past the closing parenthesis to %n. The return value does not
    // count %n, so six numbers without the ")" would still read as 6.
    int end = -1;
    int read = std::sscanf(text, " ZONE BOX ( %f %f %f %f %f %f ) %n", &v[0], &v[1], &v[2], &v[3], &v[4],
                           &v[5], &end);
    if (read != 6 || end < 0)
        bad_value("ERROR: bad zone string", value);
    zone_shape_box(shape, {v[0], v[1], v[2]}, {v[3], v[4], v[5]});
}

const vec3& need_vector(oat_scope* scope, const char* name) { return *oat_get_vector(scope, name, nullptr); }

void parse_record(zone_shape* shape, oat_value* value)
{
    oat_scope* scope = oat_value_record(value);
    const char* type = oat_get_string(scope, "TYPE", nullptr);
    if (std::strcmp(type, "BOX") == 0) {
        zone_shape_box(shape, need_vector(scope, "CORNER_A"), need_vector(scope, "CORNER_B"));
    } else if (std::strcmp(type, "ELLIPSOID") == 0) {
        shape->type = ZONE_ELLIPSOID;
        // zone_shape_set_axes leaves the type alone, so it is set separately above.
        zone_shape_set_axes(shape, need_vector(scope, "CENTER"), need_vector(scope, "RADIUS_VECTOR"));
    } else if (std::strcmp(type, "CONE") == 0) {
        const vec3 apex = need_vector(scope, "CENTER");
        const vec3 direction = need_vector(scope, "DIRECTION");
        const float length = oat_need_real(scope, "LENGTH");
        // HALF_ANGLE is in radians, as it goes straight to std::cos.
        zone_shape_cone(shape, apex, direction, length, oat_need_real(scope, "HALF_ANGLE"));
    } else {
        char message[128];
        std::snprintf(message, sizeof message, "ERROR: bad ZONE type \"%.80s\"", escaped_text(type).c_str());
        bad_value(message, value);
    }
}

}  // namespace

void zone_shape_box(zone_shape* shape, const vec3& corner_a, const vec3& corner_b)
{
    shape->type = ZONE_BOX;
    // Swapped corners only make half negative; the centre comes out the same and set_axes drops
    // the sign. Corners 1 and 5 on an axis give half 2 and centre 3.
    const vec3 half = vscale(vsub(corner_b, corner_a), 0.5f);
    zone_shape_set_axes(shape, vadd(corner_a, half), half);
}

void zone_shape_set_axes(zone_shape* shape, const vec3& centre, const vec3& half_extents)
{
    const float h[3] = {std::fabs(half_extents.x), std::fabs(half_extents.y), std::fabs(half_extents.z)};
    const float c[3] = {centre.x, centre.y, centre.z};
    shape->to_unit = mat34{};
    for (int i = 0; i < 3; ++i) {
        // A flat axis holds only its own plane; keep the matrix finite.
        const float inverse = h[i] > 0.0f ? 1.0f / h[i] : 1e30f;
        // Maps the extent onto -1 to 1. With centre 3 and half extent 2 the scale is 0.5 and the
        // offset -1.5, so 5 goes to 1 and 1 goes to -1. Offsets sit in row 3 of the matrix.
        shape->to_unit.m[i][i] = inverse;
        shape->to_unit.m[3][i] = -c[i] * inverse;
    }
}

void zone_shape_cone(zone_shape* shape, const vec3& apex, const vec3& direction, float length,
                     float half_angle)
{
    shape->type = ZONE_CONE;
    shape->cone.apex = apex;
    vec3 axis = direction;
    // The containment test reads a dot product with this axis as a distance, which holds only for
    // unit length.
    vec3_normalize(axis);
    shape->cone.axis = axis;
    shape->cone.length = length;
    shape->cone.cos_half_angle = std::cos(half_angle);
}

int zone_shape_contains(const zone_shape* shape, const vec3& point)
{
    if (shape->type == ZONE_CONE) {
        const zone_cone& c = shape->cone;
        const vec3 d = vsub(point, c.apex);
        const float s = vdot(d, c.axis);
        // s is the distance along the axis, so this cuts off everything behind the apex and beyond
        // the flat end.
        if (s < 0.0f || s > c.length)
            return 0;
        const double m =
            static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z;
        // m is a squared distance, so 0.0001 means within 0.01 of the apex. It also keeps the
        // division below away from zero.
        if (m < CONE_APEX_GUARD)
            return 0;
        // s over the distance is the cosine of the angle to the axis, and a larger cosine means a
        // smaller angle. For a 60 degree half angle the limit is 0.5; a point with s = 1 at
        // distance 1.5 gives 0.67 and is inside.
        return s / std::sqrt(m) >= c.cos_half_angle;
    }
    vec3 u;
    mat34_transform_point(u, point, shape->to_unit);
    if (shape->type == ZONE_BOX)
        return std::fabs(u.x) <= 1.0f && std::fabs(u.y) <= 1.0f && std::fabs(u.z) <= 1.0f;
    return vdot(u, u) <= 1.0f;
}

void zone_shape_center(const zone_shape* shape, vec3* out)
{
    if (shape->type == ZONE_CONE) {
        *out = shape->cone.apex;
        return;
    }
    // Undoes zone_shape_set_axes: a scale of 0.5 with an offset of -1.5 gives back the centre 3.
    const mat34& m = shape->to_unit;
    *out = {-m.m[3][0] / m.m[0][0], -m.m[3][1] / m.m[1][1], -m.m[3][2] / m.m[2][2]};
}

void zone_shape_transform(zone_shape* dst, const zone_shape* src, const mat34& m)
{
    if (src->type == ZONE_CONE) {
        dst->type = ZONE_CONE;
        mat34_transform_point(dst->cone.apex, src->cone.apex, m);
        // The axis is only rotated, without the translation. The length and angle are copied, so a
        // scaling matrix does not resize a cone.
        mat34_rotate_vector(dst->cone.axis, src->cone.axis, m);
        dst->cone.length = src->cone.length;
        dst->cone.cos_half_angle = src->cone.cos_half_angle;
        return;
    }
    mat34 inverse;
    if (!mat34_invert(inverse, m)) {
        make_empty(dst);
        return;
    }
    dst->type = src->type;
    // The matrix maps world points to unit space, so a moved shape first takes the point back
    // through the inverse of m and then through the source's own mapping.
    mat34_mul(dst->to_unit, inverse, src->to_unit);
}

void zone_box_bounds(const zone_shape* shape, vec3* out_min, vec3* out_max)
{
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        // The inverse of the scale is the half extent. A scale of 0.5 and an offset of -1.5 give e
        // = 2 and c = 3, so the box runs from 1 to 5.
        const float e = 1.0f / shape->to_unit.m[i][i];
        const float c = -e * shape->to_unit.m[3][i];
        lo[i] = c - e;
        hi[i] = c + e;
    }
    *out_min = {lo[0], lo[1], lo[2]};
    *out_max = {hi[0], hi[1], hi[2]};
}

void zone_parse(zone_shape* shape, oat_value* value)
{
    // Strings can describe only a box; ellipsoids and cones need the record form.
    switch (oat_value_kind(value)) {
    case OAT_STRING: parse_box_string(shape, value); return;
    case OAT_RECORD: parse_record(shape, value); return;
    default: bad_value("ERROR: bad zone expression", value);
    }
}
