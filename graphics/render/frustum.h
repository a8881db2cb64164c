// The view frustum and the current clip-plane set: the base frustum built
// from the field of view, the frustum stack narrowed through portals, the
// clipper of a polygon against a list of planes and sphere tests against the
// current planes.
#pragma once

#include "core/maths.h"
#include "core/plane.h"
#include "graphics/raster/raster_interface.h"

inline constexpr int MAX_FRUSTUM_PLANES = 76;
inline constexpr int FRUSTUM_DEPTHS = 3;
inline constexpr float NEAR_PLANE_Z = 0.08f;
inline constexpr int MAX_PORTAL_CLIP_VERTS = 40;

struct frustum {
    int count;
    clip_plane planes[MAX_FRUSTUM_PLANES];
};

// The renderer's frustum state.
struct frustum_state {
    // Depth 0: the base view frustum; 1 and 2: the views through one and
    // two portals.
    frustum stack[FRUSTUM_DEPTHS];
    // The current clip-plane set every other part clips and culls against.
    int plane_count = 0;
    const clip_plane* planes = stack[0].planes;
    int portal_depth = 0;
    // Horizontal half field of view in radians (pi/4 at start) and the
    // focal factor cot(half field of view) that the projection reads.
    float half_fov = 0.5f * HALF_PI;
    float focal_factor = 1.0f;
};

// The renderer's frustum (render.frustum) back to the start: no planes,
// depth 0, a field of view of pi/2.
void frustum_reset();

void frustum_build_base();
// Makes depth 0 the current set with portal depth 0.
void frustum_use_base();

// A polygon for the portal code: count points of 3 floats.
struct frustum_polygon {
    int count;
    const float* points[MAX_PORTAL_CLIP_VERTS];
};

using frustum_polygon_callback = void (*)(const frustum_polygon& clipped, void* data);

// Sutherland-Hodgman against the planes; calls the callback when at least
// 3 vertices remain. Returns 1 when it was called.
int clip_polygon_planes(const frustum_polygon& polygon, frustum_polygon_callback callback, void* data,
                        int plane_count, const clip_plane* planes);

// 0: inside every current plane, 1: wholly outside one, 2: crossing.
int sphere_frustum_side(const vec3& centre, float radius);
int sphere_outside_frustum(const vec3& centre, float radius);
