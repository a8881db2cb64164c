// The building blocks of every model of the demo world: placing
// matrices, boxes, keys, models of rigid parts, and skinned creatures of
// bones with their keyframe animations.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/content/art.h"

mat34 translation(vec3 t);
// Rows are the images of the axes: a turn by a about x, then about y.
mat34 rotation(float about_x, float about_y, vec3 t = {0, 0, 0});
// Rows are the images of the axes: a turn about z, then about x, then y.
mat34 turn_xyz(float about_x, float about_y, float about_z, vec3 t);

// From 0 at t = 0 to 1 at t = 1 and after, slow at both ends.
float ease(float t);

// A box whose faces look outwards, its texture spread once over each face.
vrx_object box(const std::string& name, vec3 low, vec3 high, const std::string& texture);

// A part's box: its corners about the part's joint.
struct part_box {
    vec3 low, high;
};
// A creature of boxed parts hung on its body: the parts' names and boxes,
// the body's first.
struct boxed_parts {
    std::vector<const char*> names;
    std::vector<part_box> boxes;
};
// An animation of such a creature of `frames` frames keyed at `at`:
// placed(t) gives the parts' matrices at t = frame / frames, the body's
// first and every other on the body's. A grounded animation lifts (or
// lowers) the body at each key so that the lowest corner of the boxes
// rests on the floor, y = 0.
void write_boxed_anim(const std::string& path, const boxed_parts& parts, int frames,
                      const std::vector<int>& at, const std::function<std::vector<mat34>(float)>& placed,
                      bool grounded = false);

kip_key key(int frame, const mat34& m);

// A model of a first part and parts placed on it.
void write_parts(const std::string& path, std::vector<vrx_object> parts, const std::vector<vec3>& offsets);

// The rest points of a two-legged creature's parts on its body.
struct biped_rests {
    vec3 head, hip_l, hip_r, shoulder_l, shoulder_r;
};
// A two-legged creature of rigid parts: the body, the head, the leg and
// the arm (each made twice, left and right) placed at their rest points,
// every part but the body fused to it and smooth.
vrx_model biped_model(vrx_object body, vrx_object head, const vrx_object& leg, const vrx_object& arm,
                      const biped_rests& at);
// The parts of such a creature, named as biped_model names them, with
// the boxes of its body, head, legs and arms.
boxed_parts biped_parts(const part_box& body, const part_box& head, const part_box& leg, const part_box& arm);

// A skinned creature of bones hung on its first (the body): each bone a
// box placed at its rest point on the body.
struct bone_def {
    const char* name;
    vec3 low, high;  // the box, relative to the bone's joint
    vec3 rest;       // the joint on the body (zero for the body)
    const char* texture;
};

// One bone at one moment: turns about x, y and z (applied z, x, y) and a
// shift of its joint.
struct bone_pose {
    float x = 0, y = 0, z = 0;
    vec3 shift{0, 0, 0};
};

// NAME.vrx of the bones and its bind pose NAMEZ.KIP.
void write_skinned(const std::string& dir, const std::string& name, const std::vector<bone_def>& bones);
// An animation of `frames` frames keyed at `at`; pose(t, bone) gives each
// bone's pose at t = frame / frames.
void write_skinned_anim(const std::string& path, const std::vector<bone_def>& bones, int frames,
                        const std::vector<int>& at, const std::function<bone_pose(float, int)>& pose);
// The frames 0, step, 2 step, ... and the last of `frames`.
std::vector<int> every(int step, int frames);
