// Quads and boxes for the objects of model and room files.
#include <cmath>
#include <string>
#include <utility>

#include "tools/writers/asset_writers.h"

namespace {

// The vertex at p with the face's texture coordinates, shared with an
// equal one already in the object.
int face_vertex(vrx_object& o, const vec3& p, const vec3& facing, float uv_scale)
{
    // Texture axes lie in the face: a is a coordinate axis across the facing, b is perpendicular
    // to both. With uv_scale 2, a point 4 units along a gets u = 2.
    vec3 a = std::fabs(facing.x) > 0.5f ? vec3{0, 1, 0} : vec3{1, 0, 0};
    vec3 b = vcross(facing, a);
    float u = vdot(p, a) / uv_scale, v = vdot(p, b) / uv_scale;
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        const vrx_vertex& w = o.vertices[i];
        // The comparison is exact and includes u and v, so a corner shared by two faces is stored
        // twice when their texture coordinates differ.
        if (w.position.x == p.x && w.position.y == p.y && w.position.z == p.z && w.u == u && w.v == v)
            return static_cast<int>(i);
    }
    o.vertices.push_back({p, u, v});
    return static_cast<int>(o.vertices.size() - 1);
}

}  // namespace

void vrx_add_quad(vrx_object& o, vec3 p0, vec3 p1, vec3 p2, vec3 p3, vec3 facing, int material,
                  float uv_scale)
{
    // The corners must run around the quad, in either direction. Swapping p1 and p3 reverses the
    // winding but keeps the p0-p2 diagonal that both triangles share.
    if (vdot(vcross(vsub(p1, p0), vsub(p2, p0)), facing) < 0)
        std::swap(p1, p3);
    int i0 = face_vertex(o, p0, facing, uv_scale), i1 = face_vertex(o, p1, facing, uv_scale);
    int i2 = face_vertex(o, p2, facing, uv_scale), i3 = face_vertex(o, p3, facing, uv_scale);
    o.triangles.push_back({{i0, i1, i2}, material});
    o.triangles.push_back({{i0, i2, i3}, material});
}

// Each of the six sides becomes cells x cells quads, so 2 cells give 24 quads and 48 triangles.
// Only the name and geometry are filled in here, not the materials.
vrx_object vrx_box(const std::string& name, vec3 low, vec3 high, int cells, bool inward, int material)
{
    vrx_object o;
    o.name = name;
    const float lo[3] = {low.x, low.y, low.z};
    const float hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            float facing_axis[3] = {0, 0, 0};
            // The low side faces up its axis when inward and down it when outward; the high side
            // does the opposite.
            facing_axis[axis] = (side == 0) == inward ? 1.0f : -1.0f;
            vec3 facing{facing_axis[0], facing_axis[1], facing_axis[2]};
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            auto point = [&](int i, int j) {
                float c[3];
                c[axis] = side == 0 ? lo[axis] : hi[axis];
                // Neighbouring quads compute a common corner from the same i and j, so face_vertex
                // finds it by exact comparison.
                c[ua] = lo[ua] + (hi[ua] - lo[ua]) * static_cast<float>(i) / static_cast<float>(cells);
                c[va] = lo[va] + (hi[va] - lo[va]) * static_cast<float>(j) / static_cast<float>(cells);
                return vec3{c[0], c[1], c[2]};
            };
            for (int i = 0; i < cells; ++i)
                for (int j = 0; j < cells; ++j)
                    vrx_add_quad(o, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1),
                                 facing, material);
        }
    return o;
}
