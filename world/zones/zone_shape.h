// Zone solids (box, ellipsoid, cone) and their point tests. A box or an
// ellipsoid keeps the inverse of its placement, so a test is one point
// transform into its unit space.
#pragma once

#include <cstdint>

#include "core/maths.h"

struct oat_value;

enum zone_shape_type : uint8_t {
    ZONE_BOX = 0,
    ZONE_ELLIPSOID = 1,
    ZONE_CONE = 2,
};

struct zone_cone {
    vec3 apex;
    vec3 axis;  // unit when built; not renormalised when moved
    float length;
    float cos_half_angle;
};

struct zone_shape {
    uint8_t type;
    union {
        mat34 to_unit;  // box and ellipsoid: world point -> unit space
        zone_cone cone;
    };
};

void zone_shape_box(zone_shape* shape, const vec3& corner_a, const vec3& corner_b);
// The axis-aligned unit-space matrix of a centre and half extents (or
// radii); their signs do not matter. The type is left as it is.
void zone_shape_set_axes(zone_shape* shape, const vec3& centre, const vec3& half_extents);
void zone_shape_cone(zone_shape* shape, const vec3& apex, const vec3& direction, float length,
                     float half_angle);
// Boundaries are inside; the apex of a cone and its nearest surroundings
// are not.
int zone_shape_contains(const zone_shape* shape, const vec3& point);
// The centre of a box or ellipsoid, the apex of a cone.
void zone_shape_center(const zone_shape* shape, vec3* out);
// dst = src moved by m. A singular m leaves a shape that contains nothing.
void zone_shape_transform(zone_shape* dst, const zone_shape* src, const mat34& m);
// The extent of an axis-aligned box (only the matrix diagonal is read).
void zone_box_bounds(const zone_shape* shape, vec3* out_min, vec3* out_max);
// A solid from an attribute value: the one-line box string or a record
// with TYPE BOX, ELLIPSOID or CONE.
void zone_parse(zone_shape* shape, oat_value* value);
