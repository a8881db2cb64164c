// Contacts of a moving sphere with the parts of a posed model: the BSP
// meshes of rigid parts, the faces of skinned parts (one per bone, with
// the triangles whose corners the bone owns), faces moved by a height
// field, and bone spheres against a sphere or a capsule.
#pragma once

#include <cstdint>

#include "core/maths.h"
#include "world/physics/contact.h"

struct collision_shape;
struct mesh;
struct model;
struct model_pose;
struct part_properties;
struct phys_object;

constexpr uint8_t COLLIDE_FACE_ON = 0x40;

// One face of a skinned collision part, in the part's own coordinates.
struct collide_face {
    vec3 p[3];
    uint8_t flags;
};

// How a height field moves the surface of a model: its sampling
// transform (part space to (x, z)), the inverse, and the wave's vertical
// speed at a sampled point.
struct height_field_motion {
    mat34 transform;
    mat34 inverse;
    float (*vertical_speed)(const void* wave, float x, float z);
    const void* wave;
};

void collide_model_parts(contact_list* list, const model_pose* pose, const part_properties* parts,
                         const phys_object* body);
void collide_heightfield_parts(contact_list* list, const model_pose* pose, const part_properties* parts,
                               const phys_object* body, const height_field_motion* field);
void collide_model_bounds(contact_list* list, const model_pose* pose, const part_properties* parts,
                          const phys_object* body);
void collide_rigid_part(contact_list* list, const mesh* part, const mat34& m, const mat34& m0,
                        const collision_shape* sphere, float dt);

// Forgets the collision faces gathered from skinned models (a level's
// models go away with it).
void collide_models_reset();
