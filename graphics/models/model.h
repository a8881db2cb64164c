// Models, model instances and poses, room meshes, and the caches that
// hold them for the renderer's lifetime.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/maths.h"
#include "graphics/models/material.h"
#include "graphics/models/mesh.h"
#include "graphics/textures/texture_set.h"

struct projected_vertex;
struct collision_shape;
struct model;

constexpr int MAX_CACHED_MODELS = 1024;
constexpr int MAX_CACHED_ROOM_MESHES = 1024;

// One local or world matrix per part or bone, by part index.
struct part_matrix_array {
    std::vector<mat34> matrices;

    int count() const { return static_cast<int>(matrices.size()); }
    mat34& operator[](int i) { return matrices[i]; }
    const mat34& operator[](int i) const { return matrices[i]; }
};

// Called per bone by the skinned draw; its matrix acts in the bone's own
// space before the bone's matrix.
using bone_callback = void (*)(mat34* out, int depth, int data);

struct model_instance {
    bone_callback callback;
    int callback_data;
    mat34 world;
    const model* mdl;
    part_matrix_array local;  // animation writes these
    part_matrix_array work;   // eye-space part or bone matrices, per frame
    int room_index;
};

struct model_pose {
    const model* mdl;
    mat34 world;
    float frame_time;
    part_matrix_array current;
    part_matrix_array previous;
};

// Skinned records.
struct vertex_normal;

struct normal_link {
    float weight;
    struct pair {
        struct skinned_vertex* previous;
        struct skinned_vertex* next;
    };
    std::vector<pair> pairs;
    int pair_count() const { return static_cast<int>(pairs.size()); }
};

struct vertex_normal {
    vec3 rest;
    vec3 eye;           // per frame
    normal_link* link;  // null when none
    int32_t* shade;     // cached shade, cleared per frame
};

enum skinned_vertex_state : uint8_t {
    SKINNED_OWN = 0,       // used only by its own bone's triangles
    SKINNED_SPANNING = 1,  // used by a triangle that spans bones
    SKINNED_FUSED = 2,     // taken over by another bone through fusing
};

struct skinned_vertex {
    vec3 rest;                    // in the owning bone's coordinates
    vec3 eye;                     // per frame
    vertex_normal* normal;        // null when none
    uint8_t state;                // skinned_vertex_state
    projected_vertex* projected;  // per frame
};

struct bone_corner {
    skinned_vertex* vertex;
    float u;
    float v;
};

struct bone_triangle {
    bone_corner corners[3];
    material mat;
};

struct model_bone {
    char name[32];
    int index;           // pre-order number
    vec3 sphere_centre;  // bone coordinates
    float sphere_radius;
    model_bone* parent;
    int child_count;
    std::vector<model_bone*> children;
    int own_vertex_count;
    skinned_vertex* first_own_vertex;  // null when the bone added none
    std::vector<bone_triangle> triangles;

    int triangle_count() const { return static_cast<int>(triangles.size()); }
};

struct part_sphere {
    vec3 centre;
    float radius;
};

enum class model_type : uint8_t { skinned = 0, rigid = 1 };

struct model {
    model_type type;
    char name[32];
    texture_set textures;
    part_matrix_array rest;  // one matrix per part or bone, by index
    model_instance instance_template;
    int part_count_copy;
    std::vector<int> part_index;            // index of each part or bone, array order
    std::vector<part_sphere> part_spheres;  // array order

    // Rigid layout.
    int part_count;
    std::vector<mesh> parts;
    int root_count;
    mesh* root_part;

    // Skinned layout.
    std::vector<skinned_vertex> vertices;
    std::vector<model_bone> bones;
    model_bone* root_bone;
    vec3 sphere_centre;
    float sphere_radius;
    int reserved;
    // Owners of the normal records and link blocks the vertices point at.
    std::vector<std::unique_ptr<vertex_normal>> normal_store;
    std::vector<std::unique_ptr<normal_link>> link_store;

    int vertex_count() const { return static_cast<int>(vertices.size()); }
    int bone_count() const { return static_cast<int>(bones.size()); }
};

struct room_mesh {
    texture_set textures;
    mesh body;
};

// The reader of the "##" comments of a freshly read file (surfaces,
// collide flags and reflection maps of its triangles; the start point in
// a room), called with the room's origin and allow_camera 1 for rooms.
// The world installs it; while it is empty the comments are skipped.
struct clump_element;
using mesh_comment_reader = void (*)(clump_element* list, const vec3* offset, int allow_camera);
extern mesh_comment_reader model_comment_reader;

// Models.
model_instance* model_get_instance(const char* name, float fuse_tolerance);
model* model_load(const char* name, float fuse_tolerance, const mat34* root);
void model_cache_reset();
void model_cache_free_all();
int model_hierarchy_depth(const model_instance* instance);
void rigid_model_free(model* m);
void skinned_model_free(model* m);

// Instances and poses.
model_instance* model_instance_new(const model* m);
void model_instance_free(model_instance* instance);
model_pose* model_pose_new(const model_instance* instance);
void model_pose_free(model_pose* pose);
void model_instance_set_matrix(model_instance* instance, const mat34* world);
void model_pose_update(model_pose* pose, const model_instance* instance);
void model_pose_swap(model_pose* pose, float frame_time);
void model_pose_save_previous(model_pose* pose);
int model_find_part(const model* m, const char* name);
int model_find_bone(const model* m, const char* name);
int model_pose_find_part(const model_pose* pose, const char* name);
int model_pose_part_count(const model_pose* pose);
int model_pose_part_matrix(mat34* out, const model_pose* pose, const char* name);
void model_pose_part_matrix_at(mat34* out, const model_pose* pose, int i);
void model_pose_part_velocity(vec3* out, const model_pose* pose, int i);
void model_part_sphere(collision_shape* shape, const model_pose* pose, int i);
void model_instance_bounds(vec3* low1, vec3* high1, vec3* low2, vec3* high2, const model_instance* instance,
                           const mat34* m1, const mat34* m2);

// Bone matrices of a skinned model's bone and its subtree (no callback
// when cb is null): out[bone] = local[bone] then the parent matrix.
void model_bone_matrices(part_matrix_array* out, const model_bone* bone, bone_callback cb, int data,
                         const mat34* parent, const part_matrix_array* local, int depth);

// Room meshes.
room_mesh* room_mesh_get(vec3* box_low, vec3* box_high, const char* name, const vec3* origin);
room_mesh* room_mesh_load(const char* name, const vec3* origin);
void room_mesh_free(room_mesh* rm);
