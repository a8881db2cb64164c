// Bodies: the visible and collidable model of a game object. One model
// instance placed by a local transform under its owner's transform,
// optionally animated, carrying other objects on one of its parts,
// collidable, drawn as a camera-facing sprite or deformed by a height field.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"
#include "core/maths.h"
#include "world/bodies/anim_list.h"
#include "world/ramp.h"

struct contact_list;
struct height_field;
struct model_instance;
struct model_pose;
struct oat_scope;
struct object_base;
struct object_message;
struct part_properties;
struct phys_object;

// Flag bits.
constexpr uint32_t BODY_VISIBLE = 1u << 0;
constexpr uint32_t BODY_TICKED_MOVER = 1u << 1;  // updated every substep
constexpr uint32_t BODY_SMOOTH_ANIMS = 1u << 2;
constexpr uint32_t BODY_BULGE = 1u << 3;
constexpr uint32_t BODY_POSE_FORCED = 1u << 4;

// Collide modes.
constexpr uint8_t BODY_COLLIDE_NONE = 0;
constexpr uint8_t BODY_COLLIDE_MESH = 1;
constexpr uint8_t BODY_COLLIDE_BOUNDS = 2;

// Sprite modes.
constexpr uint8_t SPRITE_OFF = 0;
constexpr uint8_t SPRITE_ON = 1;      // faces the camera fully
constexpr uint8_t SPRITE_Y_AXIS = 2;  // turns about the vertical only

constexpr int BODY_PART_NAME_LEN = 32;
// The smallest scale a body is drawn and placed at.
constexpr float BODY_MIN_SCALE = 0.001f;

struct body {
    model_instance* instance;
    model_pose* pose;             // only when colliding, carrying or forced
    part_properties* properties;  // exactly when there is a pose
    mat34 scaled_local;           // local transform times the uniform scale
    mat34 world;                  // scaled local, then the parent transform
    Geom_Anim_List* anims;        // exactly when the scope has BODY_ANIM
    anim_blend_state blend;
    uint8_t collide_mode;
    list_node* subobjects;                    // most recently linked first
    char subobject_part[BODY_PART_NAME_LEN];  // empty: the model's first part
    uint8_t sprite_mode;
    height_field* field;
    ramp depth_ramp;  // bone depth of the grow-and-shrink effect
    ramp scale_ramp;  // uniform scale
    mat34 local;      // from scale, rotation and offset
    uint32_t flags;
};

void body_init(body* b, const char* model_name, oat_scope* scope, const vec3& placement_scale,
               const mat34& parent);
void body_free(body* b);
// Advances the body by dt under the parent transform.
void body_update(body* b, float dt, const mat34& parent);
void body_draw(body* b);
int body_find_contacts(body* b, contact_list* contacts, phys_object* mover, int world_pass);
void body_for_each_subobject(body* b, void (*fn)(object_base* object, void* data), void* data);
void body_handle_message(body* b, const object_message* message);
// The matrix of the part that carries the sub-objects; a body without it
// is fatal, naming `where` (the line of the part's name) when given.
void body_subobject_matrix(body* b, mat34* out, const std::string& where = "");
// The bone callback of body_draw: swells and then shrinks the bones deeper
// than the depth ramp's value.
void bone_scale_bulge(mat34* out, int depth, int data);
// From the world's camera matrix, once per drawn frame.
void sprite_matrices_update();
// The bulge factor of a bone depth x levels below the threshold.
float bone_bulge_factor(float x);
