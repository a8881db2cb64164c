// The camera record: where the eye is and how it is turned, written by
// the world's camera and reset with every level.
#pragma once

#include "core/maths.h"

struct render_camera_record {
    vec3 eye;
    vec3 angles;   // pitch, yaw, roll (radians)
    mat34 parent;  // the frame the angles turn in
};

extern render_camera_record render_camera;
