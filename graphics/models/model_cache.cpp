// The model and room-mesh caches: each file is parsed once per renderer
// lifetime and its model kept by name.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "core/exit.h"
#include "graphics/models/model.h"
#include "graphics/models/model_build.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/models/models_state.h"

// Finds models and room meshes by name and reads a file only when its name is not yet held. A load
// turns the file into an element list, passes it to the comment reader if one is installed, hands
// it to a builder and then resets the element registry. The arrays in the shared models state keep
// what was built; callers get a fresh instance of a model, but the cached room mesh itself.
mesh_comment_reader model_comment_reader = nullptr;

// fuse_tolerance and root reach only the skinned builder; a rigid build ignores both.
model* model_load(const char* name, float fuse_tolerance, const mat34* root)
{
    int already = 0;
    clump_header* list = clump_file_load(name, &already);
    if (model_comment_reader)
        model_comment_reader(list, nullptr, 0);
    // One object with FUSE_SOURCE set is enough to make the whole file a skinned model.
    bool skinned = false;
    for (clump_element* e = list; e; e = e->next)
        if (e->kind == clump_kind::object_begin &&
            (clump_as<clump_object_begin>(e)->fuse_flags & FUSE_SOURCE))
            skinned = true;
    if (!list->first_clump_begin)
        model_parse_error("Clumpbegin not found.\n");
    model* m = skinned ? skinned_model_build(list, list->first_clump_begin, *root, name, fuse_tolerance)
                       : rigid_model_build(list, list->first_clump_begin, name);
    clump_registry_reset();
    return m;
}

// Names match without regard to case. The tolerance counts only on the first load: a later call
// with another value gets the model already built.
model_instance* model_get_instance(const char* name, float fuse_tolerance)
{
    model* found = nullptr;
    for (int i = 0; i < models.cache_count && !found; ++i)
        if (strcasecmp(models.cache[i]->name, name) == 0)
            found = models.cache[i];
    if (!found) {
        if (models.cache_count >= MAX_CACHED_MODELS)
            graceful_exitf("ERROR: more than %d models", MAX_CACHED_MODELS);
        found = model_load(name, fuse_tolerance, &mat34_identity);
        models.cache[models.cache_count++] = found;
    }
    return model_instance_new(found);
}

// Only the counts go back to zero. Nothing is freed, and model_cache_free_all no longer reaches
// the dropped entries.
void model_cache_reset()
{
    models.cache_count = 0;
    models.room_mesh_count = 0;
}

void model_cache_free_all()
{
    for (int i = 0; i < models.cache_count; ++i) {
        model* m = models.cache[i];
        if (m->type == model_type::rigid)
            rigid_model_free(m);
        else
            skinned_model_free(m);
        models.cache[i] = nullptr;
    }
    for (int i = 0; i < models.room_mesh_count; ++i) {
        room_mesh_free(models.room_meshes[i]);
        delete models.room_meshes[i];
        models.room_meshes[i] = nullptr;
    }
    // Nothing freed stays reachable through the caches.
    models.cache_count = 0;
    models.room_mesh_count = 0;
}

room_mesh* room_mesh_load(const char* name, const vec3* origin)
{
    int already = 0;
    clump_header* list = clump_file_load(name, &already);
    // Vertices and plane points must move together before the build. With origin (10, 0, 0) a
    // vertex at (1, 2, 3) becomes (11, 2, 3).
    for (clump_element* e = list; e; e = e->next) {
        if (e->kind == clump_kind::vertex) {
            vec3& p = clump_as<clump_vertex>(e)->position;
            p = {p.x + origin->x, p.y + origin->y, p.z + origin->z};
        } else if (e->kind == clump_kind::plane) {
            vec3& p = clump_as<clump_plane>(e)->point;
            p = {p.x + origin->x, p.y + origin->y, p.z + origin->z};
        }
    }
    if (model_comment_reader)
        model_comment_reader(list, origin, 1);
    room_mesh* rm = room_mesh_build(list, list->root_plane, name);
    clump_registry_reset();
    return rm;
}

// The name alone is the key: a later call with another origin gets the mesh where the first load
// placed it.
room_mesh* room_mesh_get(vec3* box_low, vec3* box_high, const char* name, const vec3* origin)
{
    room_mesh* found = nullptr;
    for (int i = 0; i < models.room_mesh_count && !found; ++i)
        if (strcasecmp(models.room_meshes[i]->body.name, name) == 0)
            found = models.room_meshes[i];
    if (!found) {
        if (models.room_mesh_count >= MAX_CACHED_ROOM_MESHES)
            graceful_exitf("ERROR: more than %d room meshes", MAX_CACHED_ROOM_MESHES);
        found = room_mesh_load(name, origin);
        models.room_meshes[models.room_mesh_count++] = found;
    }
    // The bounds start inverted so that the first vertex replaces both; a mesh without vertices
    // returns them unchanged.
    vec3 low{1e37f, 1e37f, 1e37f}, high{-1e37f, -1e37f, -1e37f};
    for (const mesh_vertex& v : found->body.vertices) {
        low = {std::fmin(low.x, v.position.x), std::fmin(low.y, v.position.y),
               std::fmin(low.z, v.position.z)};
        high = {std::fmax(high.x, v.position.x), std::fmax(high.y, v.position.y),
                std::fmax(high.z, v.position.z)};
    }
    *box_low = low;
    *box_high = high;
    return found;
}
