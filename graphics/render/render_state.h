// The renderer's state in one record: the camera and its matrices, the
// view frustum, the per-frame pool, the frame's registered meshes and
// translucent queue, a test's render target and the default light.
#pragma once

#include "core/maths.h"
#include "core/stallocator.h"
#include "graphics/render/bsp_draw.h"
#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"

struct light_node;

// Where the eye is and how it is turned, written by the world's camera and
// reset with every level.
struct render_camera_record {
    vec3 eye;
    vec3 angles;   // pitch, yaw, roll (radians)
    mat34 parent;  // the frame the angles turn in
};

struct render_state {
    render_camera_record camera = {{0, 0, 0}, {0, 0, 0}, mat34_identity};
    // World to eye of the current frame.
    mat34 eye_matrix = mat34_identity;
    // Eye to world, read by environment mapping; the world's camera keeps
    // it equal to its own camera_to_world.
    mat34 camera_to_world = mat34_identity;
    frustum_state frustum;
    // The graft copies of the frame (see bsp_draw.h): created at renderer
    // start, emptied at every frame start, freed at shut-down.
    stallocator frame_pool = {};
    // A point light at the camera (the camera update moves it): made at
    // level start, freed at level end.
    light_node* default_light = nullptr;
    // The meshes registered for the frame (mesh_register), the BSP splits
    // made and the meshes dropped when all were taken; emptied with the
    // frame pool.
    registered_mesh registered_meshes[MAX_REGISTERED_MESHES] = {};
    int registered_count = 0;
    int split_count = 0;
    int dropped_meshes = 0;
    // The frame's translucent triangles, drawn back to front after the
    // opaque pass; emptied at every frame start.
    struct translucent_entry {
        projected_vertex v[3];
        raster_triangle triangle;
    };
    translucent_entry translucent_queue[MAX_TRANSLUCENT] = {};
    int translucent_count = 0;
    // A test's target in place of the video system's page
    // (render_set_target).
    bool target_overridden = false;
    render_target target_override = {};
};
extern render_state render;

// Every field back to its start value; the frame pool and the default
// light that the renderer made are freed.
void render_state_reset();
