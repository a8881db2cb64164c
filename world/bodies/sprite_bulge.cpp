// The camera-facing matrices of sprite bodies and the bone callback that
// swells and shrinks a skinned body's bones.
#include <bit>

#include "world/bodies/body.h"
#include "world/world.h"

namespace {

constexpr float MIN_FORWARD_SQ = 0.001f;

vec3 row(const mat34& m, int i) { return {m.m[i][0], m.m[i][1], m.m[i][2]}; }

void set_row(mat34& m, int i, const vec3& v)
{
    m.m[i][0] = v.x;
    m.m[i][1] = v.y;
    m.m[i][2] = v.z;
}

}  // namespace

void sprite_matrices_update()
{
    const mat34& camera = world.camera_to_world;
    world.sprite_matrix_facing = camera;
    const vec3 back = row(camera, 2);
    set_row(world.sprite_matrix_facing, 2, {-back.x, -back.y, -back.z});
    set_row(world.sprite_matrix_facing, 3, vec3_zero);

    const vec3 up{0, 1, 0};
    vec3 f;
    vec3_remove_normal(f, {-back.x, -back.y, -back.z}, up);
    vec3 right;
    if (f.x * f.x + f.y * f.y + f.z * f.z >= MIN_FORWARD_SQ) {
        vec3_normalize(f);
        right = vcross(up, f);
        vec3_normalize(right);
    } else {
        // Looking straight up or down: the camera's own right axis decides.
        vec3_remove_normal(right, row(camera, 0), up);
        vec3_normalize(right);
        f = vcross(right, up);
        vec3_normalize(f);
    }
    set_row(world.sprite_matrix_upright, 0, right);
    set_row(world.sprite_matrix_upright, 1, up);
    set_row(world.sprite_matrix_upright, 2, f);
    set_row(world.sprite_matrix_upright, 3, vec3_zero);
}

float bone_bulge_factor(float x)
{
    if (x < 0)
        return 1.0f;
    if (x < 1)
        return 1.0f + 0.8f * x;
    if (x < 2)
        return 1.8f + (0.15f - 1.8f) * (x - 1);
    return 0.15f;
}

void bone_scale_bulge(mat34* out, int depth, int data)
{
    // data carries the depth ramp's float value bit for bit.
    const float f = bone_bulge_factor(float(depth) - std::bit_cast<float>(data));
    *out = mat34_identity;
    out->m[0][0] = out->m[1][1] = out->m[2][2] = f;
}
