// The model builders the model cache calls.
#pragma once

#include "core/maths.h"
#include "graphics/models/clump_element.h"
#include "graphics/models/model.h"

// Declares the functions that turn a parsed element list into a rigid model, a room mesh or a
// skinned model; model_load and room_mesh_load call them.
model* rigid_model_build(clump_element* list, clump_element* clump_begin, const char* name);
room_mesh* room_mesh_build(clump_element* list, clump_plane* root_plane, const char* name);
model* skinned_model_build(clump_element* list, clump_element* clump_begin, const mat34& root,
                           const char* name, float fuse_tolerance);
