// Skinned model drawing: bone matrices with the instance's bone callback,
// bone sphere culling, vertices moved by their own bone, normals updated
// (shared vertices from their neighbours), back faces rejected, optional
// environment mapping, and triangles through the corner clipper into the
// z-buffered rasterizers.
#pragma once

#include "core/maths.h"

struct model_bone;
struct model_instance;
struct part_matrix_array;
struct skinned_vertex;

void skinned_model_draw(model_instance* instance);
// The matrix of a bone and its subtree; the callback's matrix acts in the
// bone's own space and does not reach the children.
void bone_matrices_eval(part_matrix_array* out, const model_bone* bone, void (*callback)(mat34*, int, int),
                        int data, const mat34* parent, const part_matrix_array* local, int depth);
// 0 inside every clip plane, 1 outside or empty, 2 crossing.
int bone_sphere_test(const model_bone* bone, const mat34& m);
// Switches clipping of skinned triangles on or off (the frame switches it
// on at the start of the pass; each bone sets it by its sphere test).
void skinned_clipping_enable(bool on);
