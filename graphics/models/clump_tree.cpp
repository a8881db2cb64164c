// Building the clump hierarchy from the element list, linking the parents,
// finding the root level and counting a model's objects.
#include "graphics/models/clump_tree.h"
#include "graphics/models/models_state.h"

#include "base/escaped_text.h"

// Turns the flat element list into nested levels, checks which level is the root and counts object
// definitions. clump_tree_build recurses at each transform_begin, and a level ends at its
// clump_end: in transform_begin, transform, clump_begin, object_ref, clump_end, transform_end, the
// child takes all up to clump_end and its parent passes over transform_end. A list that runs out
// first returns null. Levels keep pointers to the object records' names, so the list must outlive
// the tree. The parent pointers stay null until clump_tree_link_parents runs.
clump_element* clump_tree_build(clump_tree_node* node, clump_element* cursor)
{
    while (cursor) {
        switch (cursor->kind) {
        case clump_kind::object_ref:
            if (static_cast<int>(node->object_names.size()) >= MAX_CLUMP_LEVEL_OBJECTS)
                graceful_exitf("ERROR: more than %d objects on one clump level in %s",
                               MAX_CLUMP_LEVEL_OBJECTS, escaped_text(models.build_name).c_str());
            node->object_names.push_back(clump_as<clump_object_ref>(cursor)->object->name);
            cursor = cursor->next;
            break;
        case clump_kind::transform_begin: {
            if (static_cast<int>(node->children.size()) >= MAX_CLUMP_LEVEL_CHILDREN)
                graceful_exitf("ERROR: more than %d child levels on one clump level in %s",
                               MAX_CLUMP_LEVEL_CHILDREN, escaped_text(models.build_name).c_str());
            node->children.push_back(std::make_unique<clump_tree_node>());
            clump_tree_node* child = node->children.back().get();
            cursor = cursor->next;
            // A level without its transform record stays at the identity.
            child->has_matrix = true;
            child->matrix = mat34_identity;
            if (cursor && cursor->kind == clump_kind::transform) {
                child->matrix = clump_as<clump_transform>(cursor)->matrix;
                cursor = cursor->next;
            }
            cursor = clump_tree_build(child, cursor);
            break;
        }
        case clump_kind::clump_end: return cursor->next;
        default: cursor = cursor->next;
        }
    }
    return cursor;
}

// The caller chooses the parent of the first node; below it each child gets the node that owns it.
void clump_tree_link_parents(clump_tree_node* node, clump_tree_node* parent)
{
    node->parent = parent;
    for (const auto& child : node->children)
        clump_tree_link_parents(child.get(), node);
}

// Clearing the owning pointers destroys the whole subtree, so pointers to lower levels, such as
// the root level, dangle afterwards. The node's own names and matrix stay.
void clump_tree_free(clump_tree_node* node) { node->children.clear(); }

clump_tree_node* clump_tree_root(clump_tree_node* top, const char* model_name)
{
    clump_tree_node* level = top;
    // Goes down through empty levels with a single child. The matrices of the levels passed are
    // not combined into the result.
    while (level->object_names.empty() && level->children.size() <= 1) {
        if (level->children.empty())
            graceful_exitf("ERROR: model %s has bad heirarchy", escaped_text(model_name).c_str());
        level = level->children[0].get();
    }
    // The loop stops on a level without objects only when it has two or more children.
    if (level->object_names.empty())
        graceful_exitf("ERROR: multiple roots not yet supported (%s)", escaped_text(model_name).c_str());
    if (level->object_names.size() > 1)
        graceful_exitf("ERROR: model %s has bad heirarchy", escaped_text(model_name).c_str());
    return level;
}

int clump_count_objects(const clump_element* list)
{
    int count = 0;
    for (const clump_element* e = list; e; e = e->next)
        if (e->kind == clump_kind::object_begin)
            ++count;
    return count;
}
