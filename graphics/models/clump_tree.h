// The clump hierarchy of a model file: levels of placed objects with the
// local transform of each level, the root rules both model builders
// apply, and the matrix-stack evaluation of a clump's transforms.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/maths.h"
#include "graphics/models/clump_element.h"
#include "graphics/models/model.h"
#include "graphics/models/models_state.h"

constexpr int MAX_CLUMP_LEVEL_OBJECTS = 50;
constexpr int MAX_CLUMP_LEVEL_CHILDREN = 50;
constexpr int MAX_MATRIX_STACK = 64;

struct clump_tree_node {
    clump_tree_node* parent = nullptr;
    bool has_matrix = false;  // false for the top node
    mat34 matrix{};
    std::vector<const char*> object_names;
    std::vector<std::unique_ptr<clump_tree_node>> children;
};

// Builds a level from the records after a clump begin (or after a
// transform begin's transform); returns the record after the level's end.
clump_element* clump_tree_build(clump_tree_node* node, clump_element* cursor);
void clump_tree_link_parents(clump_tree_node* node, clump_tree_node* parent);
// Frees the child nodes (the top node belongs to the caller; its
// children also go with it).
void clump_tree_free(clump_tree_node* node);
// Applies the root rules and returns the root level.
clump_tree_node* clump_tree_root(clump_tree_node* top, const char* model_name);

// Links the part of the level's single object to its parent and builds
// its children; Part is mesh (rigid parts) or model_bone (bones).
template <typename Part> Part* part_tree_build(clump_tree_node* level, Part* parent, std::vector<Part>& parts)
{
    if (level->object_names.size() != 1)
        graceful_exit("ERROR: bad heirarchy");
    Part* part = nullptr;
    for (Part& p : parts)
        if (std::strcmp(p.name, level->object_names[0]) == 0) {
            part = &p;
            break;
        }
    if (!part)
        graceful_exit("ERROR: bad heirarchy");
    // A part reached twice would make the tree a loop.
    if (part->child_count < 0)
        graceful_exitf("ERROR: object %s is placed twice in %s", escaped_text(part->name).c_str(),
                       escaped_text(models.build_name).c_str());
    part->child_count = -1;
    part->parent = parent;
    part->children.clear();
    for (const auto& child : level->children)
        part->children.push_back(part_tree_build(child.get(), part, parts));
    part->child_count = static_cast<int>(level->children.size());
    return part;
}

// Pre-order part indices: the root 0, then each part's children in order.
template <typename Part> void part_indices_assign(Part* part, int* next)
{
    part->index = (*next)++;
    for (Part* child : part->children)
        part_indices_assign(child, next);
}

// The rest matrices: for every level and every object on it, the matrix
// of its part's index is the level's matrix.
template <typename Part>
void rest_matrices_fill(part_matrix_array* rest, const clump_tree_node* level, const std::vector<Part>& parts)
{
    for (const char* name : level->object_names)
        for (const Part& p : parts)
            if (std::strcmp(p.name, name) == 0) {
                (*rest)[p.index] = level->has_matrix ? level->matrix : mat34_identity;
                break;
            }
    for (const auto& child : level->children)
        rest_matrices_fill(rest, child.get(), parts);
}

using clump_object_callback = void (*)(clump_object_ref* ref);

// Evaluates the transforms from first to the end of the list on a matrix
// stack whose slot 0 is root; with pose, each transform record takes the
// next pose matrix in list order instead of its own.
void clump_eval_transforms(clump_element* first, clump_object_callback callback, const mat34& root,
                           const part_matrix_array* pose);
void object_transform_vertices(clump_object_ref* ref);

// Counts the object-begin records from list to its end.
int clump_count_objects(const clump_element* list);
// Gives the next part or bone the name of each object reference from the
// clump begin onward; more references than parts is fatal.
template <typename Part>
void parts_name_from_references(std::vector<Part>& parts, clump_element* clump_begin, const char* model_name)
{
    size_t next = 0;
    for (clump_element* e = clump_begin; e; e = e->next) {
        if (e->kind != clump_kind::object_ref)
            continue;
        if (next >= parts.size())
            graceful_exitf("ERROR: more object lines than objects in %s", escaped_text(model_name).c_str());
        Part& p = parts[next++];
        std::strncpy(p.name, clump_as<clump_object_ref>(e)->object->name, sizeof p.name - 1);
        p.name[sizeof p.name - 1] = '\0';
        p.child_count = 0;
        p.children.clear();
    }
}
