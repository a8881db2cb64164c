// Keyframe animations of a model's parts, read from NAME.KIP: per part a
// track of position keys with per-key cubics and a track of rotation keys
// with spline control quaternions. Loaded once by name into a cache.
#pragma once

#include <vector>

#include "core/maths.h"
#include "core/quat.h"

struct model_instance;
struct part_matrix_array;

struct kip_pos_key {
    int frame;
    vec3 position;
    float spline[2];    // kept, not used for sampling
    float coeff[3][4];  // c0..c3 for x, y, z: the cubic to the next key
};

struct kip_rot_key {
    int frame;
    quat q;
    float spline[2];
    quat a;  // control quaternions of the segment to the next key
    quat b;
    squad_prep prep;  // computed at load; unset on the last key
};

struct kip_track {
    std::vector<kip_pos_key> pos;
    std::vector<kip_rot_key> rot;
};

struct kip_anim {
    char name[32];
    int last_frame;  // the file's frame count minus 1
    int part_count;
    std::vector<kip_track> tracks;
};

kip_anim* kip_load(const char* name);
kip_anim* anim_get(int* last_frame, const char* name);
void anim_cache_remove(kip_anim* kip);
void anim_cache_free();

void anim_pose(part_matrix_array* parts, const kip_anim* kip, float frame);
void anim_pose_blend(part_matrix_array* parts, const kip_anim* kip1, float frame1, const kip_anim* kip2,
                     float frame2, float weight);
void anim_apply(model_instance* instance, const kip_anim* kip, float frame);
void anim_apply_blend(model_instance* instance, const kip_anim* kip1, float frame1, const kip_anim* kip2,
                      float frame2, float weight);
void anim_apply_none(model_instance* instance);
void anim_blend(mat34* out, const kip_track* track1, float frame1, const kip_track* track2, float frame2,
                float weight);
void kip_part_pose(mat34* out, const kip_track* track, float frame);
