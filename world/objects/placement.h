// The OBJECT placement of a new object: a string of 15 numbers
// (position, velocity, angles, angular velocity, scale), optionally
// followed by an attribute file name and extra attribute groups.
#pragma once

#include "core/maths.h"

struct oat_scope;
struct oat_value;
struct object_base;

struct object_placement {
    vec3 position;
    vec3 velocity;
    vec3 angles;  // radians about x, y, z; reduced by fmod(2 pi), sign kept
    vec3 angular_velocity;
    vec3 scale;
    mat34 transform;  // identity rotation, translation = position
};

// Longest name and value text of one extra attribute group {NAME value}.
constexpr int EXTRA_ATTRIBUTE_MAX = 127;

// The 15 numbers of a placement string; a string without them is fatal,
// with the file and line of the object being created when it has them.
void parse_object_string(object_placement* placement, const char* text);
// parse_object_string of a field's String value, naming the value's file
// and line should the string be refused.
void parse_object_value(object_placement* placement, oat_value* value);
// An OBJSTR: parse_object_string, then the extra attribute groups that
// follow applied to the attributes, as on an OBJECT line.
void parse_object_objstr(object_placement* placement, oat_scope* attributes, const char* text);
// The 15 numbers, then NAME: loads NAME.OAT (required) into the scope and
// applies the extra attribute groups that follow.
void parse_object_line(object_placement* placement, oat_scope* scope, const char* text);
void placement_matrix(mat34* out, const object_placement* placement);
// The placement moved by a transform: position as a point, velocity
// rotated, the rest copied, the transform rebuilt.
void placement_transform(object_placement* out, const object_placement* in, const mat34& m);

// Reads an OBJECT line, adds the offset to the position, creates the
// object through the class table and frees the scope. The caller links it.
object_base* object_spawn(const char* line, const vec3& offset);
