/*
 * Checks that two element lists hold the same records, reporting differences as gtest failures.
 * Both lists are first numbered from 0, then walked in step; each pair must agree in kind before
 * its fields are compared. Pointers differ between any two lists, so links are turned into
 * positions and those are compared. The walk stops at the first record with a failure, and a
 * difference in length is reported at the end.
 */
#include "tests/graphics/models/clump_compare.h"

#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

namespace {

// Maps each element of one list to its place in it. The whole list is numbered before any
// comparison, so links to later records resolve as well as links to earlier ones.
class list_positions {
public:
    explicit list_positions(const clump_element* list)
    {
        int n = 0;
        for (const clump_element* e = list; e; e = e->next)
            at_[e] = n++;
    }
    // Gives -1 for a null link and -2 for a target outside the list, so neither can be mistaken
    // for a real position or for the other.
    int of(const void* e) const
    {
        // The link arrives as a void pointer, so it matches only if the linked record starts at
        // the same address as its list element.
        auto found = at_.find(static_cast<const clump_element*>(e));
        return e == nullptr ? -1 : found == at_.end() ? -2 : found->second;
    }

private:
    std::unordered_map<const clump_element*, int> at_;
};

// The float comparison allows a few units in the last place, so values that went through text or
// binary may differ by rounding only.
void expect_vec(const vec3& a, const vec3& b)
{
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
}

// Both elements must be of the same kind, which the caller checks first: the switch looks at a
// alone and casts b to the same record type.
void compare(const clump_element* a, const clump_element* b, const list_positions& pa,
             const list_positions& pb)
{
    switch (a->kind) {
    case clump_kind::object_begin: {
        auto *x = clump_as<clump_object_begin>(a), *y = clump_as<clump_object_begin>(b);
        EXPECT_STREQ(x->name, y->name);
        expect_vec(x->centre, y->centre);
        EXPECT_FLOAT_EQ(x->radius, y->radius);
        EXPECT_EQ(x->fuse_flags, y->fuse_flags);
        break;
    }
    case clump_kind::object_ref: {
        auto *x = clump_as<clump_object_ref>(a), *y = clump_as<clump_object_ref>(b);
        EXPECT_STREQ(x->name, y->name);
        EXPECT_EQ(pa.of(x->object), pb.of(y->object));
        EXPECT_EQ(pa.of(x->root_plane), pb.of(y->root_plane));
        break;
    }
    case clump_kind::vertex: {
        auto *x = clump_as<clump_vertex>(a), *y = clump_as<clump_vertex>(b);
        expect_vec(x->position, y->position);
        EXPECT_FLOAT_EQ(x->u, y->u);
        EXPECT_FLOAT_EQ(x->v, y->v);
        break;
    }
    case clump_kind::diffuse:
    case clump_kind::ambient:
    case clump_kind::specular:
        EXPECT_FLOAT_EQ(clump_as<clump_value>(a)->value, clump_as<clump_value>(b)->value);
        break;
    case clump_kind::grid:
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(clump_as<clump_grid>(a)->values[i], clump_as<clump_grid>(b)->values[i]);
        break;
    case clump_kind::light_sampling:
        // Compared as a plain value, not through the list positions as the links are.
        EXPECT_EQ(clump_as<clump_light_sampling>(a)->vertex, clump_as<clump_light_sampling>(b)->vertex);
        break;
    case clump_kind::plane: {
        auto *x = clump_as<clump_plane>(a), *y = clump_as<clump_plane>(b);
        EXPECT_EQ(pa.of(x->first_child), pb.of(y->first_child));
        EXPECT_EQ(pa.of(x->second_child), pb.of(y->second_child));
        EXPECT_EQ(pa.of(x->list_against), pb.of(y->list_against));
        EXPECT_EQ(pa.of(x->list_along), pb.of(y->list_along));
        EXPECT_EQ(x->flags, y->flags);
        expect_vec(x->normal, y->normal);
        expect_vec(x->point, y->point);
        break;
    }
    case clump_kind::quadric: {
        auto *x = clump_as<clump_quadric>(a), *y = clump_as<clump_quadric>(b);
        // The coefficients are doubles and are compared at double precision; a float comparison
        // would let a loss of precision pass.
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(x->coefficients[i], y->coefficients[i]);
        EXPECT_FLOAT_EQ(x->opacity, y->opacity);
        EXPECT_EQ(x->colour, y->colour);
        break;
    }
    case clump_kind::rotate:
    case clump_kind::scale:
    case clump_kind::translate:
        expect_vec(clump_as<clump_vector>(a)->value, clump_as<clump_vector>(b)->value);
        break;
    case clump_kind::transform:
        // Four rows of three columns, with no fourth column to compare.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_FLOAT_EQ(clump_as<clump_transform>(a)->matrix.m[r][c],
                                clump_as<clump_transform>(b)->matrix.m[r][c]);
        break;
    case clump_kind::triangle: {
        auto *x = clump_as<clump_triangle>(a), *y = clump_as<clump_triangle>(b);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pa.of(x->vertices[k]), pb.of(y->vertices[k]));
        // The chain of faces on a plane is compared link by link: each triangle checks only its
        // own successor.
        EXPECT_EQ(pa.of(x->next_in_plane), pb.of(y->next_in_plane));
        EXPECT_EQ(x->textured, y->textured);
        EXPECT_EQ(x->colour, y->colour);
        EXPECT_EQ(x->texture_index, y->texture_index);
        EXPECT_EQ(x->texture_header, y->texture_header);
        EXPECT_EQ(x->bump, y->bump);
        EXPECT_EQ(x->flags, y->flags);
        EXPECT_FLOAT_EQ(x->opacity, y->opacity);
        EXPECT_FLOAT_EQ(x->ambient, y->ambient);
        EXPECT_FLOAT_EQ(x->diffuse, y->diffuse);
        break;
    }
    case clump_kind::word: EXPECT_STREQ(clump_as<clump_word>(a)->text, clump_as<clump_word>(b)->text); break;
    // Other kinds have no fields compared here; for them the equal kind is enough.
    default: break;
    }
}

}  // namespace

void expect_same_records(const clump_element* expected, const clump_element* actual)
{
    list_positions pa(expected), pb(actual);
    int n = 0;
    const clump_element *a = expected, *b = actual;
    for (; a && b; a = a->next, b = b->next, ++n) {
        SCOPED_TRACE("record " + std::to_string(n));
        // Must end the function on a mismatch, because compare would otherwise cast b to the wrong
        // record type.
        ASSERT_EQ(a->kind, b->kind);
        compare(a, b, pa, pb);
        // One missing record shifts all later ones, so going on would bury the first difference.
        // The check looks at the whole test, not only at this record.
        if (::testing::Test::HasFailure())
            return;
    }
    // Whichever list still has a record left is the longer one: with 5 expected and 3 actual, a
    // points at the fourth record and this check fails, while b is null.
    EXPECT_EQ(a, nullptr) << "records missing after record " << n;
    EXPECT_EQ(b, nullptr) << "records added after record " << n;
}
