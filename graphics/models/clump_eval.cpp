// The matrix-stack evaluation of a clump's transforms.
#include <cmath>

#include "base/escaped_text.h"
#include "core/maths.h"
#include "graphics/models/clump_tree.h"
#include "graphics/models/models_state.h"

namespace {

// Walks a clump's record list once in file order and works out where its parts stand. Begin
// records push a copy of the current matrix, end records pop it, and transform records change the
// top slot. Vertices, planes and object references met on the way get their results from that top
// slot. An object's own vertices are left to object_transform_vertices, which needs the
// matrix_block that the walk has filled.
struct matrix_stack {
    mat34 slots[MAX_MATRIX_STACK];
    int depth = 0;

    mat34& top() { return slots[depth]; }
    void push()
    {
        // Slot 0 holds the root matrix, so at most MAX_MATRIX_STACK - 1 pushes can be open at
        // once.
        if (depth + 1 >= MAX_MATRIX_STACK)
            graceful_exitf("ERROR: clump transforms nested deeper than %d in %s", MAX_MATRIX_STACK,
                           escaped_text(models.build_name).c_str());
        slots[depth + 1] = slots[depth];
        ++depth;
    }
    void pop()
    {
        if (depth == 0)
            graceful_exitf("ERROR: unbalanced clump transforms in %s",
                           escaped_text(models.build_name).c_str());
        --depth;
    }
};

// One stack serves all evaluations, so a callback must not start another one: that would reset the
// depth under the walk that called it.
matrix_stack stack;

}  // namespace

void clump_eval_transforms(clump_element* first, clump_object_callback callback, const mat34& root,
                           const part_matrix_array* pose)
{
    stack.depth = 0;  // every evaluation starts afresh
    stack.slots[0] = root;
    int next_pose = 0;
    for (clump_element* e = first; e; e = e->next) {
        switch (e->kind) {
        case clump_kind::header: {
            clump_element* begin = clump_as<clump_header>(e)->first_clump_begin;
            if (!begin)
                return;
            stack.push();
            // The loop's own step moves past this begin record, so the push above stands in for
            // the one it would have made, and its clump_end still balances. Records between the
            // header and the first clump begin are skipped.
            e = begin;
            break;
        }
        case clump_kind::clump_begin:
        case clump_kind::transform_begin: stack.push(); break;
        case clump_kind::clump_end:
        case clump_kind::transform_end: stack.pop(); break;
        case clump_kind::rotate: mat34_rotate_xyz(stack.top(), clump_as<clump_vector>(e)->value); break;
        case clump_kind::scale: mat34_scale_axes(stack.top(), clump_as<clump_vector>(e)->value); break;
        case clump_kind::translate: mat34_translate(stack.top(), clump_as<clump_vector>(e)->value); break;
        case clump_kind::transform: {
            const mat34* m = &clump_as<clump_transform>(e)->matrix;
            if (pose) {
                // With a pose, the nth transform record takes the nth part matrix and its own
                // matrix is ignored.
                if (next_pose >= pose->count())
                    graceful_exitf("ERROR: more transforms than animation parts in %s",
                                   escaped_text(models.build_name).c_str());
                m = &(*pose)[next_pose++];
            }
            mat34 product;
            mat34_mul(product, *m, stack.top());
            stack.top() = product;
            break;
        }
        case clump_kind::vertex: {
            auto* v = clump_as<clump_vertex>(e);
            mat34_transform_point(v->transformed, v->position, stack.top());
            break;
        }
        case clump_kind::plane: {
            auto* p = clump_as<clump_plane>(e);
            mat34_rotate_vector(p->transformed_normal, p->normal, stack.top());
            // Scaling in the matrix changes the length of the turned normal.
            vec3_normalize(p->transformed_normal);
            mat34_transform_point(p->transformed_point, p->point, stack.top());
            break;
        }
        case clump_kind::object_ref: {
            auto* r = clump_as<clump_object_ref>(e);
            mat34_transform_point(r->centre, r->object->centre, stack.top());
            r->centre_stack = r->centre;
            r->stack_matrix = stack.top();
            *r->matrix_block = stack.top();
            r->scaled_radius = r->object->radius * mat34_row_length(stack.top());
            if (callback)
                callback(r);
            break;
        }
        default: break;
        }
    }
}

// Run this after clump_eval_transforms has reached the reference. References to one object share
// its vertices, so each call overwrites the positions of the one before.
void object_transform_vertices(clump_object_ref* ref)
{
    for (clump_element* e = ref->object; e && e->kind != clump_kind::object_end; e = e->next)
        if (e->kind == clump_kind::vertex) {
            auto* v = clump_as<clump_vertex>(e);
            mat34_transform_point(v->transformed, v->position, *ref->matrix_block);
        }
}
