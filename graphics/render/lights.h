// Light evaluation: five light types in eye space, per point (skinned
// vertices) and per light-grid block of a span-buffer surface, at most 8
// lights per room. The result is a shade value 256 (fully lit) .. 65280.
#pragma once

#include "core/maths.h"
#include "graphics/raster/raster_interface.h"

enum light_type : int {
    LIGHT_POINT = 0,
    LIGHT_DIRECTIONAL = 1,
    LIGHT_PLANAR = 2,
    LIGHT_PLANAR_FILL = 3,
    LIGHT_INFINITE_DIRECTIONAL = 4,
};

inline constexpr int SHADE_BRIGHTEST = 256;
inline constexpr int SHADE_DARKEST = 65280;

struct light_node {
    light_node* next;
    light_node* prev;
    int type;
    float intensity;  // current (the LIGHT object ramps it)
    float base_intensity;
    vec3 world_position;
    vec3 eye_position;
    vec3 world_direction;  // unit
    vec3 eye_direction;
};

light_node* light_node_new(int type, float intensity);
void light_node_free(light_node* node);

// The active light list: rebuilt for every room.
void light_list_clear();
void light_list_add(light_node* node);
int light_list_count();
light_node* light_list_head();

// Copies the active lights of non-negligible intensity, in the order they
// were added, into out (at most 8); returns the count.
int room_collect_lights(room_light out[MAX_ROOM_LIGHTS], light_node* head);
void lights_set_current(int count, const room_light* lights);
// The raster back end's light services (installed in raster_front_end):
// the current lights that can reach a polygon, and the shade of an
// eye-space point under them.
void polygon_lights_setup(polygon_lights* out, const float point[3], const float normal[3], float ambient,
                          float diffuse);
int block_shade(const float point[3], const polygon_lights* lights);

float light_sum_at_point(const vec3& point, const vec3& normal, float ambient, float diffuse);
int light_shade_at_point(const vec3& point, const vec3& normal, float ambient, float diffuse);
// Shade of a lit fraction: round((1 - S) * 65024 + 256) clamped, and the
// brightest shade when S is not finite.
int light_shade_of_sum(float sum);
