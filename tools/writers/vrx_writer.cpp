// .vrx writer: objects with their triangles grouped by plane and chained
// into a BSP, and the clump that places them.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/exit.h"
#include "tools/writers/asset_writers.h"

namespace {

// Turns objects and models into .vrx text. For each object, object_text writes the vertices, has
// planes_of sort the triangles into planes, writes the triangles in that plane order with links
// between them, and ends with the chain of planes. part_text then nests the clumps that refer to
// the objects by name. Indices count from 0 in memory and from 1 in the file, where 0 means none.
// The whole text is built before it goes to asset_file_write.
constexpr int TRIANGLES_PER_LIST = 80;
// Tolerance for each component of a unit normal and for the plane distance when two triangles are
// taken as coplanar.
constexpr float PLANE_MATCH = 1e-4f;
// Keeps vertices that lie on a plane from counting as in front of it through rounding.
constexpr float SIDE_EPSILON = 1e-4f;

std::string num(double v)
{
    char buffer[64];
    // Nine significant digits are enough for a float to read back as the same value.
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

std::string vec(const vec3& v) { return num(v.x) + " " + num(v.y) + " " + num(v.z); }

// One plane, with distance equal to the dot product of normal and point. Both lists hold indices
// into the object's triangles.
struct plane_record {
    vec3 normal;
    vec3 point;
    float distance;
    std::vector<int> along;  // triangles facing along the normal
    std::vector<int> against;
};

// The vertex order sets the direction of the normal. The indices are used unchecked, so planes_of
// tests them first.
vec3 triangle_normal(const vrx_object& o, const vrx_triangle& t)
{
    const vec3& a = o.vertices[t.v[0]].position;
    const vec3& b = o.vertices[t.v[1]].position;
    const vec3& c = o.vertices[t.v[2]].position;
    vec3 n = vcross(vsub(b, a), vsub(c, a));
    vec3_normalize(n);
    return n;
}

bool close(const vec3& a, const vec3& b)
{
    return std::fabs(a.x - b.x) < PLANE_MATCH && std::fabs(a.y - b.y) < PLANE_MATCH &&
           std::fabs(a.z - b.z) < PLANE_MATCH;
}

// Triangles grouped by plane, each facing list cut into records of at
// most 80 triangles.
std::vector<plane_record> planes_of(const vrx_object& o)
{
    std::vector<plane_record> groups;
    for (size_t i = 0; i < o.triangles.size(); ++i) {
        const vrx_triangle& t = o.triangles[i];
        for (int k : t.v)
            if (k < 0 || k >= static_cast<int>(o.vertices.size()))
                graceful_exitf("ERROR: triangle %d of %s names vertex %d", static_cast<int>(i),
                               o.name.c_str(), k);
        vec3 n = triangle_normal(o, t);
        float d = vdot(n, o.vertices[t.v[0]].position);
        plane_record* found = nullptr;
        bool along = true;
        // Triangles are compared with the one that started the group, not with an average, so a
        // group's plane doesn't drift as it grows. The first match wins.
        for (plane_record& g : groups) {
            if (close(g.normal, n) && std::fabs(g.distance - d) < PLANE_MATCH) {
                found = &g;
                break;
            }
            // The same plane seen from behind has both normal and distance negated: z = 5 is (0,
            // 0, 1) with 5 or (0, 0, -1) with -5, so the two distances must add up to about 0.
            vec3 back{-n.x, -n.y, -n.z};
            if (close(g.normal, back) && std::fabs(g.distance + d) < PLANE_MATCH) {
                found = &g;
                along = false;
                break;
            }
        }
        if (!found) {
            groups.push_back({n, o.vertices[t.v[0]].position, d, {}, {}});
            // This pointer is used before the next push_back, which may move the groups.
            found = &groups.back();
        }
        (along ? found->along : found->against).push_back(static_cast<int>(i));
    }
    std::vector<plane_record> records;
    for (const plane_record& g : groups) {
        // The longer list sets the number of records. With 200 along and 30 against there are 3,
        // holding 80 and 30, 80 and 0, then 40 and 0, all repeating the same plane.
        size_t chunks = std::max((g.along.size() + TRIANGLES_PER_LIST - 1) / TRIANGLES_PER_LIST,
                                 (g.against.size() + TRIANGLES_PER_LIST - 1) / TRIANGLES_PER_LIST);
        for (size_t c = 0; c < chunks; ++c) {
            plane_record r{g.normal, g.point, g.distance, {}, {}};
            for (size_t i = c * TRIANGLES_PER_LIST; i < g.along.size() && i < (c + 1) * TRIANGLES_PER_LIST;
                 ++i)
                r.along.push_back(g.along[i]);
            for (size_t i = c * TRIANGLES_PER_LIST; i < g.against.size() && i < (c + 1) * TRIANGLES_PER_LIST;
                 ++i)
                r.against.push_back(g.against[i]);
            records.push_back(std::move(r));
        }
    }
    return records;
}

// The three light terms take a line each or share one "surface" line, and a texture name takes the
// place of the colour.
std::string material_lines(const vrx_material& m)
{
    std::string out = m.separate_terms ? "ambient " + num(m.ambient) + "\r\ndiffuse " + num(m.diffuse) +
                                             "\r\nspecular " + num(m.specular) + "\r\n"
                                       : "surface " + num(m.ambient) + " " + num(m.diffuse) + " " +
                                             num(m.specular) + "\r\n";
    out += "opacity " + num(m.opacity) + "\r\n";
    if (m.texture.empty())
        out += "color " + vec(m.colour) + "\r\n";
    else
        out += "texture " + m.texture + "\r\n";
    out += std::string("lightsampling ") + (m.smooth ? "VERTEX" : "FACET") + "\r\n";
    return out;
}

std::string object_text(const vrx_object& o)
{
    // The bounds start inside out so that the first vertex replaces both. Without vertices they
    // would stay that way, so centre and radius are then left at 0.
    vec3 low{1e37f, 1e37f, 1e37f}, high{-1e37f, -1e37f, -1e37f};
    for (const vrx_vertex& v : o.vertices) {
        const vec3& p = v.position;
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    vec3 centre{0, 0, 0};
    float radius = 0;
    if (!o.vertices.empty()) {
        centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
        // The radius reaches the farthest vertex from the middle of the bounding box, which need
        // not give the smallest sphere.
        for (const vrx_vertex& v : o.vertices)
            radius = std::fmax(radius, vec3_length(vsub(v.position, centre)));
    }
    std::string out = "objectbegin " + o.name + " " + vec(centre) + " " + num(radius);
    if (o.fuse_source)
        out += " FuseSource";
    if (o.fuse_target)
        out += " FuseTarget";
    out += "\r\n";
    for (const vrx_vertex& v : o.vertices)
        out += "vertex " + vec(v.position) + " uv " + num(v.u) + " " + num(v.v) + "\r\n";

    std::vector<plane_record> planes = planes_of(o);
    // File order of the triangles: plane by plane, along then against, so
    // every list is a run of consecutive triangles.
    std::vector<int> order;
    std::vector<int> first_along(planes.size(), 0), first_against(planes.size(), 0);
    for (size_t p = 0; p < planes.size(); ++p) {
        // The position, from 1, that the list's first triangle is about to take in the file, or 0
        // for an empty list.
        first_along[p] = planes[p].along.empty() ? 0 : static_cast<int>(order.size()) + 1;
        order.insert(order.end(), planes[p].along.begin(), planes[p].along.end());
        first_against[p] = planes[p].against.empty() ? 0 : static_cast<int>(order.size()) + 1;
        order.insert(order.end(), planes[p].against.begin(), planes[p].against.end());
    }
    // Each entry links a triangle to the next in its list. Position at is number at + 1 in the
    // file, so its successor is at + 2; a list of three at the start gives 2, 3, 0.
    std::vector<int> next(order.size(), 0);
    for (size_t p = 0, at = 0; p < planes.size(); ++p)
        for (size_t list = 0; list < 2; ++list) {
            size_t n = list == 0 ? planes[p].along.size() : planes[p].against.size();
            for (size_t i = 0; i < n; ++i, ++at)
                next[at] = i + 1 < n ? static_cast<int>(at) + 2 : 0;
        }
    // Material lines are written only on a change and hold for the triangles after them. No valid
    // material is -1, so the first one is written out.
    int current_material = -1;
    std::string current_ref_map;  // a mesh starts without a reflection map
    for (size_t i = 0; i < order.size(); ++i) {
        const vrx_triangle& t = o.triangles[order[i]];
        if (t.material != current_material) {
            if (t.material < 0 || t.material >= static_cast<int>(o.materials.size()))
                graceful_exitf("ERROR: triangle of %s names material %d", o.name.c_str(), t.material);
            const std::string& ref_map = o.materials[t.material].ref_map;
            // The reflection map is tracked apart from the material, since two materials may share
            // one. NONE switches off a map set earlier.
            if (ref_map != current_ref_map) {
                out += "##REF_MAP " + (ref_map.empty() ? std::string("NONE") : ref_map) + "\r\n";
                current_ref_map = ref_map;
            }
            out += material_lines(o.materials[t.material]);
            current_material = t.material;
        }
        out += "triangle " + std::to_string(t.v[0] + 1) + " " + std::to_string(t.v[1] + 1) + " " +
               std::to_string(t.v[2] + 1) + " " + std::to_string(next[i]) + "\r\n";
    }

    // A chain: each plane's child is the next plane, on the side where the
    // rest of the object lies.
    for (size_t p = 0; p < planes.size(); ++p) {
        const plane_record& r = planes[p];
        // Plane p is number p + 1 in the file, so the next is p + 2; the last has no child.
        int child = p + 1 < planes.size() ? static_cast<int>(p) + 2 : 0;
        bool in_front = false;
        // One vertex of any later plane in front is enough to hang the whole rest of the chain on
        // the front side. In a box facing outward the rest lies behind each plane, so the back
        // child is used. The scan covers all later triangles for each plane, so its cost grows
        // with the square of the plane count.
        for (size_t q = p + 1; q < planes.size(); ++q)
            for (int list = 0; list < 2; ++list)
                for (int ti : list == 0 ? planes[q].along : planes[q].against)
                    for (int k : o.triangles[ti].v)
                        if (vdot(r.normal, o.vertices[k].position) - r.distance > SIDE_EPSILON)
                            in_front = true;
        int f = in_front ? child : 0;
        int b = in_front ? 0 : child;
        // The fields run front child, back child, against list, along list, although the along
        // triangles come first in the file. The first plane is the root.
        out += "plane " + vec(r.normal) + " " + vec(r.point) + " " + std::to_string(f) + " " +
               std::to_string(b) + " " + std::to_string(first_against[p]) + " " +
               std::to_string(first_along[p]) + (p == 0 ? " root" : "") + "\r\n";
    }
    out += "objectend\r\n";
    return out;
}

// Children are written inside their parent's clump, and so inside its transform, by recursion.
std::string part_text(const vrx_model& model, const vrx_part& part)
{
    if (part.object < 0 || part.object >= static_cast<int>(model.objects.size()))
        graceful_exitf("ERROR: a part names object %d", part.object);
    std::string out = "transformbegin\r\ntransform";
    for (const auto& row : part.transform.m)
        for (float v : row)
            out += " " + num(v);
    // Each step starts with the line break that ends the line before it, so the matrix line ends
    // properly with or without steps.
    for (const vrx_step& step : part.steps)
        out += std::string("\r\n") + step.word + " " + vec(step.value);
    out += "\r\nclumpbegin\r\nobject " + model.objects[part.object].name + "\r\n";
    for (const vrx_part& child : part.children)
        out += part_text(model, child);
    out += "clumpend\r\ntransformend\r\n";
    return out;
}

}  // namespace

// A room is a single object placed without a transform.
std::string vrx_room_text(const vrx_object& room)
{
    return object_text(room) + "clumpbegin\r\nobject " + room.name + "\r\nclumpend\r\nmodelend\r\n";
}

void vrx_write_room(const std::string& path, const vrx_object& room)
{
    asset_file_write(path, vrx_room_text(room));
}

// The objects come first, ahead of the clumps that name them.
std::string vrx_model_text(const vrx_model& model)
{
    std::string out;
    for (const vrx_object& o : model.objects)
        out += object_text(o);
    out += "clumpbegin\r\n" + part_text(model, model.root) + "clumpend\r\nmodelend\r\n";
    return out;
}

void vrx_write_model(const std::string& path, const vrx_model& model)
{
    asset_file_write(path, vrx_model_text(model));
}
