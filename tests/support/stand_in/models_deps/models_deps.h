// Stand-in for the model code's call into the world's mesh comment
// reader, with a record of the calls.
#pragma once

#include "core/maths.h"

struct clump_element;

struct models_deps_calls {
    int mesh_comments = 0;
    int last_allow_camera = -1;
};

extern models_deps_calls models_deps_record;

void mesh_apply_comments(clump_element* list, const vec3* offset, int allow_camera);
