// The ray record of the ray cast through rooms.
#pragma once

#include "core/maths.h"

struct room;

struct ray_record {
    vec3 point;
    room* rm;  // the room that holds the point, null when none
};

void ray_init(ray_record* ray, const vec3& point);
// The t of the first triangle hit along start + t x displacement, through
// the room and at most three more; 1e37 when none.
float ray_cast_rooms(ray_record* ray, const vec3& displacement, room* r, float margin);
