// Rigid models (one compiled mesh per object, in a part tree with a rest
// transform per part) and room meshes (one mesh of the whole file).
#include <cstring>
#include <memory>

#include "graphics/models/clump_tree.h"
#include "graphics/models/model_build.h"
#include "graphics/models/models_state.h"

// Turns a parsed element list into compiled models: a rigid model gets one mesh per object
// reference, a room one mesh for its whole list. The rigid builder sizes the part array first,
// then links the part tree, fills the rest matrices and compiles the meshes. Both builders hold
// their result in a unique_ptr until the last step and then release it to the caller.
model* rigid_model_build(clump_element* list, clump_element* clump_begin, const char* name)
{
    auto owner = std::make_unique<model>();
    model* m = owner.get();
    m->type = model_type::rigid;
    std::strncpy(m->name, name, sizeof m->name - 1);
    models.build_name = m->name;

    int count = clump_count_objects(list);
    m->part_count = count;
    m->parts.resize(static_cast<size_t>(count));
    for (mesh& part : m->parts)
        part = mesh{};
    parts_name_from_references(m->parts, clump_begin, m->name);

    clump_tree_node top;
    clump_tree_build(&top, clump_begin->next);
    clump_tree_link_parents(&top, nullptr);
    clump_tree_node* root = clump_tree_root(&top, m->name);
    m->root_count = 1;
    m->root_part = part_tree_build(root, static_cast<mesh*>(nullptr), m->parts);
    int next = 0;
    part_indices_assign(m->root_part, &next);

    // Identity stays for any part the fill does not write. The fill reads the tree, so it has to
    // run before clump_tree_free.
    m->rest.matrices.assign(static_cast<size_t>(count), mat34_identity);
    rest_matrices_fill(&m->rest, &top, m->parts);
    m->instance_template = model_instance{};
    m->instance_template.world = mat34_identity;
    m->instance_template.mdl = m;
    // Taken after the fill, so that the template starts in the rest pose.
    m->instance_template.local = m->rest;
    clump_tree_free(&top);

    texture_set_clear(&m->textures);
    size_t next_part = 0;
    // References are matched to parts by position: the first fills parts[0], the second parts[1].
    // The list must therefore hold no more references than clump_count_objects returned.
    for (clump_element* e = clump_begin; e; e = e->next) {
        if (e->kind != clump_kind::object_ref)
            continue;
        auto* ref = clump_as<clump_object_ref>(e);
        mesh& part = m->parts[next_part++];
        mesh_compile(&part, ref->object, ref->root_plane, 1);
        mesh_mark_textures(&m->textures, &part);
    }

    m->part_count_copy = count;
    for (const mesh& part : m->parts) {
        m->part_index.push_back(part.index);
        m->part_spheres.push_back({part.sphere_centre, part.sphere_radius});
    }
    return owner.release();
}

room_mesh* room_mesh_build(clump_element* list, clump_plane* root_plane, const char* name)
{
    auto owner = std::make_unique<room_mesh>();
    room_mesh* rm = owner.get();
    mesh& body = rm->body;
    std::strncpy(body.name, name, sizeof body.name - 1);
    models.build_name = body.name;
    body.parent = nullptr;
    body.child_count = 0;
    mesh_compile(&body, list, root_plane, 1);
    texture_set_clear(&rm->textures);
    mesh_mark_textures(&rm->textures, &body);
    return owner.release();
}

// Each mesh goes through mesh_free before the delete takes the array that holds it.
void rigid_model_free(model* m)
{
    for (mesh& part : m->parts)
        mesh_free(&part);
    delete m;
}

void room_mesh_free(room_mesh* rm) { mesh_free(&rm->body); }
