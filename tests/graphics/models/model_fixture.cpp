#include "tests/graphics/models/model_fixture.h"

namespace {

vec3 sub(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec3 cross(const vec3& a, const vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

int add_vertex(vrx_object& o, const vec3& p, const vec3& facing, float uv_scale)
{
    // The face's axes: any two perpendicular to the facing direction.
    vec3 a = std::fabs(facing.x) > 0.5f ? v3(0, 1, 0) : v3(1, 0, 0);
    vec3 b = cross(facing, a);
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        const vrx_vertex& v = o.vertices[i];
        if (v.position.x == p.x && v.position.y == p.y && v.position.z == p.z
            && v.u == dot(p, a) / uv_scale && v.v == dot(p, b) / uv_scale)
            return static_cast<int>(i);
    }
    o.vertices.push_back({p, dot(p, a) / uv_scale, dot(p, b) / uv_scale});
    return static_cast<int>(o.vertices.size() - 1);
}

}  // namespace

void add_quad(vrx_object& o, vec3 p0, vec3 p1, vec3 p2, vec3 p3, vec3 facing, int material,
              float uv_scale)
{
    vec3 n = cross(sub(p1, p0), sub(p2, p0));
    if (dot(n, facing) < 0) std::swap(p1, p3);
    int i0 = add_vertex(o, p0, facing, uv_scale), i1 = add_vertex(o, p1, facing, uv_scale);
    int i2 = add_vertex(o, p2, facing, uv_scale), i3 = add_vertex(o, p3, facing, uv_scale);
    o.triangles.push_back({{i0, i1, i2}, material});
    o.triangles.push_back({{i0, i2, i3}, material});
}

vrx_object grid_room(const std::string& name, vec3 low, vec3 high, int cells)
{
    vrx_object o;
    o.name = name;
    // Each face: an axis it is perpendicular to, its level and its inward facing.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            float level = side == 0 ? (&low.x)[axis] : (&high.x)[axis];
            vec3 facing{0, 0, 0};
            (&facing.x)[axis] = side == 0 ? 1.0f : -1.0f;
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            float u0 = (&low.x)[ua], u1 = (&high.x)[ua], w0 = (&low.x)[va], w1 = (&high.x)[va];
            auto point = [&](int i, int j) {
                vec3 p{};
                (&p.x)[axis] = level;
                (&p.x)[ua] = u0 + (u1 - u0) * static_cast<float>(i) / static_cast<float>(cells);
                (&p.x)[va] = w0 + (w1 - w0) * static_cast<float>(j) / static_cast<float>(cells);
                return p;
            };
            for (int i = 0; i < cells; ++i)
                for (int j = 0; j < cells; ++j)
                    add_quad(o, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), facing);
        }
    return o;
}

vrx_object box_object(const std::string& name, vec3 low, vec3 high, bool inward, int material)
{
    vrx_object o = grid_room(name, low, high, 1);
    if (!inward)
        for (vrx_triangle& t : o.triangles) std::swap(t.v[1], t.v[2]);
    for (vrx_triangle& t : o.triangles) t.material = material;
    return o;
}
