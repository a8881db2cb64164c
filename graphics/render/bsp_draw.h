// BSP mesh drawing and moving-part grafting: room meshes are walked front
// to back from the eye and every polygon that faces it is clipped to the
// current planes and handed to the span buffer or the translucent queue.
// Each visible part of a rigid model is copied into the frame pool, cut by
// the planes of every registered room BSP and grafted into its empty leaf
// slots, so the walk draws moving pieces in their place without a depth
// test.
#pragma once

#include <cstdint>

#include "core/maths.h"

struct clip_vertex;
struct material;
struct mesh;
struct model_instance;

inline constexpr int MAX_REGISTERED_MESHES = 32;
// The per-frame pool of graft copies. Pieces are kept as independent
// polygons with 64-bit links, four times the room of the 32-bit layout.
inline constexpr uint32_t FRAME_POOL_SIZE = 409600u * 4u;

struct registered_mesh {
    mesh* m;
    mat34 matrix;  // mesh coordinates to eye space
};

// The pool is render.frame_pool (render_state.h).
void frame_pool_create();
void frame_pool_free();
// Empties the pool, the registered meshes and the split counter.
void frame_pool_reset();

// Null when 32 meshes are registered already (counted in bsp_drops).
registered_mesh* mesh_register(mesh* m, const mat34& eye_matrix);
void mesh_draw(const registered_mesh* rm);
void rigid_model_draw(model_instance* instance);
void mesh_insert_part(const registered_mesh* room, mesh* part);

// One polygon of eye-space vertices: sets the current polygon state (its
// plane towards the eye through point, the texture origin and axes, the
// material) and clips it to the current planes, which hand it to the span
// buffer or, when translucent, to the translucent queue.
void bsp_emit_polygon(int count, clip_vertex* verts, const vec3& normal, float dist, const vec3& point,
                      vec3 origin, vec3 u, vec3 v, const material* mat);

// Test hook: eye-space bounds of every graft polygon in registered mesh i;
// returns their number.
int bsp_graft_bounds(int i, vec3* lo, vec3* hi);
int bsp_split_count();
int bsp_dropped_meshes();
