// Sampling keyframe tracks: cubic positions and squad rotations, one
// part or a whole model, plain or blended.
#include <cmath>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"

namespace {

// The last key at or below the whole part of the frame (truncated toward
// zero); -1 when the frame lies before the first key.
template <typename Key> int key_at(const std::vector<Key>& keys, float frame)
{
    // A double holds every int exactly, so the comparison with the key frames is exact. With keys
    // at 0, 10 and 20, frame 10.7 gives index 1, and -0.5 truncates to 0 and gives index 0. A NaN
    // frame fails the first comparison and gives -1.
    double whole = std::trunc(static_cast<double>(frame));
    int n = -1;
    for (size_t i = 0; i < keys.size() && keys[i].frame <= whole; ++i)
        n = static_cast<int>(i);
    return n;
}

// Key n + 1 must exist, and its frame must differ from key n's; kip_track_read ensures the latter
// by refusing frames that do not rise. Keys at 10 and 20 with frame 12.5 give 0.25.
template <typename Key> float segment_t(const std::vector<Key>& keys, int n, float frame)
{
    return (frame - static_cast<float>(keys[n].frame)) /
           static_cast<float>(keys[n + 1].frame - keys[n].frame);
}

// Holds the first position before the track and the last one from its final key on. The track must
// have a key, which the loader guarantees.
vec3 kip_pos_sample(const kip_track* track, float frame)
{
    const auto& keys = track->pos;
    int n = key_at(keys, frame);
    if (n < 0)
        return keys.front().position;
    if (n == static_cast<int>(keys.size()) - 1)
        return keys[n].position;
    float t = segment_t(keys, n, frame);
    float out[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float* c = keys[n].coeff[axis];
        // The cubic in nested form: c0 is the value at t = 0. Coefficients 1, 2, 0, 4 at t = 0.5
        // give 1 + 0.5 * (2 + 0.5 * 2) = 2.5.
        out[axis] = c[0] + t * (c[1] + t * (c[2] + t * c[3]));
    }
    return {out[0], out[1], out[2]};
}

quat kip_rot_sample(const kip_track* track, float frame)
{
    const auto& keys = track->rot;
    int n = key_at(keys, frame);
    if (n < 0)
        return keys.front().q;
    // The last key has no successor to turn towards and its prep is unset, so it must not reach
    // the squad below.
    if (n == static_cast<int>(keys.size()) - 1)
        return keys[n].q;
    float t = segment_t(keys, n, frame);
    quat out;
    const kip_rot_key& k = keys[n];
    quat_squad_prepared(out, k.prep, k.q, k.a, k.b, keys[n + 1].q, t);
    return out;
}

void pose_matrix(mat34* out, const vec3& p, const quat& q)
{
    mat33 r;
    quat_to_mat33_transposed(r, q);
    mat34_from_mat33(*out, r, p);
}

// The pose loops index the matrices by the animation's part count, so a mismatch has to be fatal
// before they start.
void check_parts(const part_matrix_array* parts, const kip_anim* kip)
{
    if (kip->part_count != parts->count())
        graceful_exitf("ERROR: wrong number of parts for anim %s", escaped_text(kip->name).c_str());
}

}  // namespace

void kip_part_pose(mat34* out, const kip_track* track, float frame)
{
    pose_matrix(out, kip_pos_sample(track, frame), kip_rot_sample(track, frame));
}

// Each track is sampled at its own frame, then mixed: weight 0 gives the first, 1 the second.
// Positions mix linearly, so x of 2 and 6 at weight 0.25 gives 3. The weight is not clamped.
void anim_blend(mat34* out, const kip_track* track1, float frame1, const kip_track* track2, float frame2,
                float weight)
{
    vec3 p1 = kip_pos_sample(track1, frame1);
    vec3 p2 = kip_pos_sample(track2, frame2);
    quat q1 = kip_rot_sample(track1, frame1);
    quat q2 = kip_rot_sample(track2, frame2);
    vec3 p{p1.x + weight * (p2.x - p1.x), p1.y + weight * (p2.y - p1.y), p1.z + weight * (p2.z - p1.z)};
    quat q;
    quat_slerp_shortest(q, q1, q2, weight);
    pose_matrix(out, p, q);
}

void anim_pose(part_matrix_array* parts, const kip_anim* kip, float frame)
{
    check_parts(parts, kip);
    for (int i = 0; i < kip->part_count; ++i)
        kip_part_pose(&(*parts)[i], &kip->tracks[i], frame);
}

void anim_pose_blend(part_matrix_array* parts, const kip_anim* kip1, float frame1, const kip_anim* kip2,
                     float frame2, float weight)
{
    // Both counts are checked against the same array, so kip1's count also bounds kip2's tracks.
    check_parts(parts, kip1);
    check_parts(parts, kip2);
    for (int i = 0; i < kip1->part_count; ++i)
        anim_blend(&(*parts)[i], &kip1->tracks[i], frame1, &kip2->tracks[i], frame2, weight);
}

void anim_apply(model_instance* instance, const kip_anim* kip, float frame)
{
    anim_pose(&instance->local, kip, frame);
}

void anim_apply_blend(model_instance* instance, const kip_anim* kip1, float frame1, const kip_anim* kip2,
                      float frame2, float weight)
{
    anim_pose_blend(&instance->local, kip1, frame1, kip2, frame2, weight);
}

void anim_apply_none(model_instance*) {}
