// Sphere contacts with compiled BSP meshes.
#include "world/physics/collide_mesh.h"

#include <cmath>

#include "graphics/models/mesh.h"
#include "world/physics/shape.h"
#include "core/maths.h"

namespace {

// Finds where a sphere meets the triangles of a BSP mesh. The walk enters the children the sphere
// reaches, then cuts the sphere with the node's own plane, which leaves a circle to test against
// flat triangles in two dimensions. Each hit is turned back into a point, normal and depth and
// appended to a list of fixed size. The mesh entry point then clears the motion fields, while
// callers of the node walk have to fill them in.
constexpr float INSIDE_MARGIN = 0.0001f;
constexpr int MAX_NEAR_TRIS = 256;

enum class edge_side { inside, before, after, beside };

}  // namespace

// The slot is reset first, so nothing from an earlier use of the list remains. The pointer goes
// into the list's own array.
contact* contact_append(contact_list* list)
{
    if (list->count >= MAX_CONTACTS)
        return nullptr;
    contact* c = &list->contacts[list->count++];
    *c = contact{};
    c->active = 1;
    return c;
}

// Sorts q by its signed distance from the three edge lines, positive meaning outside, then picks
// the interior, an edge or a corner as the nearest feature. Edge directions must have unit length,
// since distances and positions along the edge are compared directly with r and the edge length.
bool collide_tri_circle(float out[2], const collide_tri* tri, const float q[2], float r)
{
    float s[3];
    for (int k = 0; k < 3; ++k) {
        const collide_tri_edge& e = tri->edges[k];
        s[k] = e.dir[1] * q[0] - e.dir[0] * q[1] - e.offset;
        if (s[k] > r)
            return false;
    }
    edge_side side[3];
    float foot[3][2];
    // For an edge that q lies outside of, a is the position of q's projection along it: below 0 is
    // before the start, above the length is past the end, and between them the foot is the nearest
    // point on that edge.
    for (int k = 0; k < 3; ++k) {
        const collide_tri_edge& e = tri->edges[k];
        // An edge of no length bounds nothing of its own.
        if (s[k] <= INSIDE_MARGIN || e.length <= 0) {
            side[k] = edge_side::inside;
            continue;
        }
        float a = (q[0] - e.start[0]) * e.dir[0] + (q[1] - e.start[1]) * e.dir[1];
        if (a < 0) {
            side[k] = edge_side::before;
        } else if (a > e.length) {
            side[k] = edge_side::after;
        } else {
            side[k] = edge_side::beside;
            foot[k][0] = e.start[0] + a * e.dir[0];
            foot[k][1] = e.start[1] + a * e.dir[1];
        }
    }
    if (side[0] == edge_side::inside && side[1] == edge_side::inside && side[2] == edge_side::inside) {
        out[0] = q[0];
        out[1] = q[1];
        return true;
    }
    // An edge that faces q directly settles the result, so corners are looked at only when no edge
    // does.
    for (int k = 0; k < 3; ++k) {
        if (side[k] != edge_side::beside)
            continue;
        if (tri->edges[k].neighbour)
            return false;
        out[0] = foot[k][0];
        out[1] = foot[k][1];
        return true;
    }
    // The end of edge k is the start of edge m, so either side's verdict is enough to choose that
    // corner. A corner is given up only when both its edges have neighbours; with one open edge it
    // still counts.
    for (int k = 0; k < 3; ++k) {
        int m = (k + 1) % 3;
        if (side[k] != edge_side::after && side[m] != edge_side::before)
            continue;
        const float* corner = tri->edges[m].start;
        float dx = q[0] - corner[0];
        float dy = q[1] - corner[1];
        if (dx * dx + dy * dy >= r * r)
            return false;
        if (tri->edges[k].neighbour && tri->edges[m].neighbour)
            return false;
        out[0] = corner[0];
        out[1] = corner[1];
        return true;
    }
    return false;
}

// With s = 3, a plane distance of 2.5 and radius 1, the sphere spans 2 to 4 and both children are
// entered. Then e is 0.5 and the circle has radius sqrt(1 - 0.25), about 0.87. A child marked as a
// graft is not entered.
void collide_sphere_node(contact_list* list, const bsp_node* node, const collision_shape* sphere)
{
    const vec3& c = sphere->sphere.centre;
    float radius = sphere->sphere.radius;
    float s = vdot(node->normal, c);
    if (node->negative && !(node->flags & BSP_NEGATIVE_GRAFT) && s - radius < node->distance)
        collide_sphere_node(list, node->negative, sphere);
    if (node->positive && !(node->flags & BSP_POSITIVE_GRAFT) && s + radius > node->distance)
        collide_sphere_node(list, node->positive, sphere);
    float e = s - node->distance;
    if (std::fabs(e) >= radius)
        return;
    float r = std::sqrt(radius * radius - e * e);
    vec3 rel = vsub(c, node->frame_origin);
    float q[2] = {vdot(rel, node->frame_u), vdot(rel, node->frame_v)};
    // The side the centre is on chooses the triangles, the grid and the face normal together; a
    // centre exactly on the plane counts as the positive side.
    const collide_tri_set& set = e < 0 ? node->collide_against : node->collide_along;
    vec3 face_normal = e < 0 ? vneg(node->normal) : node->normal;
    // The triangles near the circle, in their order, or all of them.
    int near[MAX_NEAR_TRIS];
    const int near_count =
        collide_grid_candidates(e < 0 ? node->grid_against : node->grid_along, q, r, near, MAX_NEAR_TRIS);
    // A negative count from the grid means it gave no candidate list, so the whole set is tried.
    const int tried = near_count < 0 ? set.count : near_count;
    for (int n = 0; n < tried; ++n) {
        const int i = near_count < 0 ? n : near[n];
        const collide_tri& tri = set.tris[i];
        if (!tri.collide)
            continue;
        if (q[0] < tri.low[0] - r || q[0] > tri.high[0] + r || q[1] < tri.low[1] - r ||
            q[1] > tri.high[1] + r)
            continue;
        float p2[2];
        if (!collide_tri_circle(p2, &tri, q, r))
            continue;
        contact* k = contact_append(list);
        if (!k)
            return;
        vec3 p = vadd(node->frame_origin, vadd(vscale(node->frame_u, p2[0]), vscale(node->frame_v, p2[1])));
        // The normal runs from the surface point to the centre, so radius 1 and a distance of 0.6
        // give a depth of 0.4. A centre lying on the triangle itself has no such direction and
        // takes the face normal.
        vec3 d = vsub(c, p);
        float len = vec3_length(d);
        // The point lies on a plane the centre is off, so len > 0.
        k->point = p;
        k->normal = len > 0 ? vscale(d, 1.0f / len) : face_normal;
        k->depth = radius - len;
        k->surface = tri.surface;
        k->face_normal = face_normal;
    }
}

void collide_sphere_mesh(contact_list* list, const mesh* m, const collision_shape* sphere)
{
    if (!m || !m->root)
        return;
    // Contacts already in the list belong to earlier calls and keep their motion.
    int first = list->count;
    collide_sphere_node(list, m->root, sphere);
    for (int i = first; i < list->count; ++i) {
        contact& k = list->contacts[i];
        k.velocity = vec3_zero;
        k.normal_speed = 0;
        k.part = 0;
        k.angular_velocity = vec3_zero;
    }
}
