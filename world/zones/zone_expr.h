// Zone expressions: trees of solids combined by union, intersection and
// difference. Each leaf keeps its solid as parsed (with the owner's
// placement baked in) and the same solid in world space.
#pragma once

#include <cstdint>

#include "world/zones/zone_shape.h"

struct oat_value;

enum zone_expr_type : uint8_t {
    ZE_OPERATOR = 0,
    ZE_ZONE = 1,
};

enum zone_expr_op : uint8_t {
    ZE_UNION = 0,
    ZE_INTERSECTION = 1,
    ZE_MINUS = 2,
    ZE_COMPLEMENT = 3,  // MINUS without LHS: everywhere but inside RHS
};

struct zone_expression {
    void (*destroy)(zone_expression* self);  // frees what the node owns, not the node
    uint8_t type;
};

struct zone_expression_op {
    zone_expression head;
    uint8_t op;
    zone_expression* lhs;  // null for ZE_COMPLEMENT
    zone_expression* rhs;
};

struct zone_expression_zone {
    zone_expression head;
    zone_shape base;
    zone_shape world;  // set by zone_expr_place
};

// A new tree from a string (one box) or a record (a leaf solid, or an
// operator with OP, LHS and RHS).
zone_expression* zone_expr_parse(oat_value* value);
// Destroys and frees a tree (null is allowed).
void zone_expr_free(zone_expression* node);
int zone_expr_contains(const zone_expression* node, const vec3& point);
// Every leaf's base is moved by the placement matrix.
void zone_expr_bake(zone_expression* node, const mat34& placement);
// Every leaf's world shape becomes its base moved by the transform.
void zone_expr_place(zone_expression* node, const mat34& transform);
// The centre of the leaf reached by following LHS (else RHS) from the root.
void zone_expr_ref_point(const zone_expression* node, vec3* out);
