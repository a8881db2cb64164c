// Stand-ins for what the model code calls in subsystems that are not
// built yet: the video front end's colour lookup and the world's mesh
// comment reader.
#include "tests/support/stand_in/models_deps/models_deps.h"

#include <cmath>

models_deps_calls models_deps_record;

// The nearest entry of a 6x6x6 colour cube, enough to tell colours apart.
int vidsys_vector_to_palette_index(const float colour[3])
{
    int c[3];
    for (int i = 0; i < 3; ++i) {
        int v = static_cast<int>(std::floor(colour[i] * 255 + 0.5f)) & 0xFF;
        c[i] = (v * 5 + 127) / 255;
    }
    return c[0] * 36 + c[1] * 6 + c[2];
}

void mesh_apply_comments(clump_element*, const vec3*, int allow_camera)
{
    ++models_deps_record.mesh_comments;
    models_deps_record.last_allow_camera = allow_camera;
}
