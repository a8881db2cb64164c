// Stand-ins for what the model code calls in subsystems that are not
// built yet: the world's mesh comment reader.
#include "tests/support/stand_in/models_deps/models_deps.h"

models_deps_calls models_deps_record;

void mesh_apply_comments(clump_element*, const vec3*, int allow_camera)
{
    ++models_deps_record.mesh_comments;
    models_deps_record.last_allow_camera = allow_camera;
}
