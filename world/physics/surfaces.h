// Surface types: the material of a triangle or body as the physics and
// the player feel it, read per level from NAME.sat, with the texture to
// surface map of NAME.tsm; and the "##" comments of model files that
// set collision, reflection maps and the level's start point.
#pragma once

#include <string>

#include "core/maths.h"

struct clump_element;

struct surface_type {
    float static_friction;
    float kinetic_friction;
    float health;       // health per second the player loses on it
    char* death_movie;  // owned; "NULL" for none, null on a rope's surface
    int sound;          // sound index, -1 none
    int collide;        // the collide word was TRUE
};

// NAME.sat, then NAME.tsm (each falling back to vurda.sat / vurda.tsm).
void surfaces_load(const char* level_name);
void surfaces_read(const char* path);
void texture_map_read(const char* path);
void surfaces_free();
// The mapped surface, else DEFAULT (fatal when there is none).
surface_type* surface_for_texture(const char* texture_name);
// Fatal when no surface has the name, naming `where` (the line the name
// was read from) when given.
surface_type* surface_by_name(const char* name, const std::string& where = "");

// Walks a freshly read model file: collide flags, surfaces and reflection
// maps of its triangles, and (with allow_camera, for the first room) the
// start point, moved by the offset.
void mesh_apply_comments(clump_element* list, const vec3* offset, int allow_camera);
