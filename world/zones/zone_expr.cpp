// Zone expressions.
#include "world/zones/zone_expr.h"

#include <cstdio>
#include <cstring>

#include "base/escaped_text.h"
#include "core/memory.h"
#include "core/oat.h"

namespace {

// Leaves own nothing, but the pointer must be set because zone_expr_free calls destroy on every
// node without checking its type.
void leaf_destroy(zone_expression*) {}

void operator_destroy(zone_expression* self)
{
    auto* node = reinterpret_cast<zone_expression_op*>(self);
    // A complement has no left side; zone_expr_free accepts the null.
    zone_expr_free(node->lhs);
    zone_expr_free(node->rhs);
}

zone_expression* make_leaf(oat_value* value)
{
    auto* leaf = static_cast<zone_expression_zone*>(mem_calloc(1, sizeof(zone_expression_zone)));
    leaf->head.destroy = leaf_destroy;
    leaf->head.type = ZE_ZONE;
    zone_parse(&leaf->base, value);
    // Starts as a copy, so the leaf can be tested in its parsed position before zone_expr_place
    // first runs.
    leaf->world = leaf->base;
    return &leaf->head;
}

zone_expression* make_operator(oat_value* value)
{
    oat_scope* scope = oat_value_record(value);
    const char* op_text = oat_get_string(scope, "OP", nullptr);
    uint8_t op;
    if (std::strcmp(op_text, "UNION") == 0) {
        op = ZE_UNION;
    } else if (std::strcmp(op_text, "INTERSECTION") == 0) {
        op = ZE_INTERSECTION;
    } else if (std::strcmp(op_text, "MINUS") == 0) {
        // The presence of LHS alone tells a difference from a complement, so the two share one OP
        // word.
        op = oat_find(scope, "LHS") ? ZE_MINUS : ZE_COMPLEMENT;
    } else {
        char message[128];
        // The text is cut at 80 characters so the message fits its buffer.
        std::snprintf(message, sizeof message, "ERROR: bad OP \"%.80s\"", escaped_text(op_text).c_str());
        oat_error(message, nullptr, value);
    }
    // The zeroed memory leaves lhs null for a complement, which for_each_leaf and
    // zone_expr_ref_point test for.
    auto* node = static_cast<zone_expression_op*>(mem_calloc(1, sizeof(zone_expression_op)));
    node->head.destroy = operator_destroy;
    node->head.type = ZE_OPERATOR;
    node->op = op;
    if (op != ZE_COMPLEMENT)
        node->lhs = zone_expr_parse(oat_need_value(scope, "LHS"));
    node->rhs = zone_expr_parse(oat_need_value(scope, "RHS"));
    return &node->head;
}

template <typename Fn> void for_each_leaf(zone_expression* node, Fn&& fn)
{
    // Recurses down to the leaves, left side first. Operators hold no geometry, so moving a tree
    // means moving its leaves.
    if (node->type == ZE_ZONE) {
        fn(reinterpret_cast<zone_expression_zone*>(node));
        return;
    }
    auto* op = reinterpret_cast<zone_expression_op*>(node);
    if (op->lhs)
        for_each_leaf(op->lhs, fn);
    for_each_leaf(op->rhs, fn);
}

}  // namespace

zone_expression* zone_expr_parse(oat_value* value)
{
    switch (oat_value_kind(value)) {
    case OAT_STRING: return make_leaf(value);
    case OAT_RECORD:
        // A record with OP is an operator whose operands come back through this function, so trees
        // can nest; any other record is a single solid.
        if (oat_find(oat_value_record(value), "OP"))
            return make_operator(value);
        return make_leaf(value);
    default: oat_error("ERROR: bad zone expression", nullptr, value);
    }
}

void zone_expr_free(zone_expression* node)
{
    if (!node)
        return;
    node->destroy(node);
    mem_free(node);
}

int zone_expr_contains(const zone_expression* node, const vec3& point)
{
    if (node->type == ZE_ZONE)
        return zone_shape_contains(&reinterpret_cast<const zone_expression_zone*>(node)->world, point);
    const auto* op = reinterpret_cast<const zone_expression_op*>(node);
    const int in_rhs = zone_expr_contains(op->rhs, point);
    // A complement is treated as everything minus the right side: the left answer is fixed at 1,
    // and the default case below then serves both it and MINUS.
    const int in_lhs = op->op == ZE_COMPLEMENT ? 1 : zone_expr_contains(op->lhs, point);
    switch (op->op) {
    case ZE_UNION: return in_lhs || in_rhs;
    case ZE_INTERSECTION: return in_lhs && in_rhs;
    default: return in_lhs && !in_rhs;
    }
}

void zone_expr_bake(zone_expression* node, const mat34& placement)
{
    for_each_leaf(node, [&](zone_expression_zone* leaf) {
        // The copy keeps source and destination apart, since zone_shape_transform would otherwise
        // read what it is writing. Baking changes base itself, so a second call would move the
        // leaf twice; world stays as it was until zone_expr_place.
        const zone_shape parsed = leaf->base;
        zone_shape_transform(&leaf->base, &parsed, placement);
    });
}

void zone_expr_place(zone_expression* node, const mat34& transform)
{
    for_each_leaf(node, [&](zone_expression_zone* leaf) {
        // Starts from base each time, so repeated placing does not accumulate movement or
        // rounding.
        zone_shape_transform(&leaf->world, &leaf->base, transform);
    });
}

void zone_expr_ref_point(const zone_expression* node, vec3* out)
{
    // Ends at a leaf because an operator without a left side has a right one. The centre is that
    // of the leaf's base shape, not its world shape.
    while (node->type == ZE_OPERATOR) {
        const auto* op = reinterpret_cast<const zone_expression_op*>(node);
        node = op->lhs ? op->lhs : op->rhs;
    }
    zone_shape_center(&reinterpret_cast<const zone_expression_zone*>(node)->base, out);
}
