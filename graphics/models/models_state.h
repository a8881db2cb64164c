// The model library's state in one record: the model readers' tokenizer,
// the current material and the model and room-mesh caches.
#pragma once

#include "graphics/models/material.h"
#include "graphics/models/model.h"
#include "graphics/models/vrx_tokenizer.h"

struct models_state {
    vrx_tokenizer vrx;
    // The material state the polygon emitter, rasterizers and span buffer
    // read.
    material_state current_material = {};
    // Every model and room mesh loaded, kept by name for the renderer's
    // lifetime (see model_get_instance and room_mesh_get).
    model* cache[MAX_CACHED_MODELS] = {};
    int cache_count = 0;
    room_mesh* room_meshes[MAX_CACHED_ROOM_MESHES] = {};
    int room_mesh_count = 0;
    // The name of the model being built, for messages of the compile.
    const char* build_name = "";
};
extern models_state models;

// Every field back to its start value: the cached models, the file
// registry and the animation cache are freed, an open model file closed.
void models_state_reset();
