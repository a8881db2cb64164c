// The ray cast through the room meshes, across at most four rooms.
#include <cmath>

#include "graphics/models/model.h"
#include "graphics/render/frustum.h"
#include "world/physics/physics.h"
#include "world/physics/ray.h"
#include "world/rooms/room.h"
#include "core/maths.h"

namespace {

// Casts a ray through room meshes, one room at a time. line_of_sight looks up the start's room and
// calls ray_cast_rooms, which stores the ray in the shared current and walks the room's BSP tree
// with ray_cast_bsp. A room without a hit sends the ray on through the link of the side it leaves
// by. The start and direction stay the same throughout, so a t found in any room is measured from
// the same point.
constexpr float NO_HIT = 1e37f;
constexpr int MAX_RAY_ROOMS = 4;

// The ray of the call in progress (not re-entrant).
struct ray_state {
    vec3 start;
    vec3 direction;
    float margin;
} current;

bool set_holds(const collide_tri_set& set, const bsp_node* node, const vec3& hit)
{
    vec3 rel = vsub(hit, node->frame_origin);
    float x = vdot(rel, node->frame_u);
    float y = vdot(rel, node->frame_v);
    for (int i = 0; i < set.count; ++i) {
        const collide_tri& tri = set.tris[i];
        bool inside = true;
        for (const collide_tri_edge& e : tri.edges)
            if (e.dir[1] * x - e.dir[0] * y - e.offset > current.margin) {
                inside = false;
                break;
            }
        if (inside)
            return true;
    }
    return false;
}

// The t of the plane hit when the set holds it, else NO_HIT.
float node_hit(const bsp_node* node, const collide_tri_set& set, float a)
{
    if (set.count == 0)
        return NO_HIT;
    float b = vdot(node->normal, current.direction);
    if (std::fabs(b) <= 0.0001f)
        return NO_HIT;
    // For normal (0, 1, 0), distance 0, a start at y = 2 and a direction of y = -4, this gives (0
    // - 2) / -4 = 0.5, halfway along the displacement.
    float t = (node->distance - a) / b;
    if (t <= 0)
        return NO_HIT;
    vec3 hit = vadd(current.start, vscale(current.direction, t));
    return set_holds(set, node, hit) ? t : NO_HIT;
}

float ray_cast_bsp(const bsp_node* node)
{
    if (!node)
        return NO_HIT;
    float a = vdot(node->normal, current.start);
    bool positive = a >= node->distance;
    const bsp_node* near_child = positive ? node->positive : node->negative;
    const bsp_node* far_child = positive ? node->negative : node->positive;
    bool near_blocked = positive ? (node->flags & BSP_POSITIVE_GRAFT) : (node->flags & BSP_NEGATIVE_GRAFT);
    bool far_blocked = positive ? (node->flags & BSP_NEGATIVE_GRAFT) : (node->flags & BSP_POSITIVE_GRAFT);
    // The near side goes first, then the plane's own triangles, then the far side, so the first
    // hit found is the nearest and can be returned at once.
    if (!near_blocked) {
        float t = ray_cast_bsp(near_child);
        if (t != NO_HIT)
            return t;
    }
    float t = node_hit(node, positive ? node->collide_along : node->collide_against, a);
    if (t != NO_HIT)
        return t;
    if (!far_blocked)
        return ray_cast_bsp(far_child);
    return NO_HIT;
}

}  // namespace

void ray_init(ray_record* ray, const vec3& point)
{
    ray->point = point;
    ray->rm = room_find(point);
}

float ray_cast_rooms(ray_record* ray, const vec3& displacement, room* r, float margin)
{
    current = {ray->point, displacement, margin};
    float best = NO_HIT;
    int searched = 0;
    while (best == NO_HIT && searched < MAX_RAY_ROOMS && r) {
        if (r->mesh)
            best = ray_cast_bsp(r->mesh->body.root);
        ++searched;
        if (best != NO_HIT)
            break;
        // Leave through the nearest face ahead.
        const vec3 normals[ROOM_SIDES] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0},
                                          {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
        const vec3 corners[ROOM_SIDES] = {r->box_min, r->box_max, r->box_max,
                                          r->box_min, r->box_max, r->box_min};
        int exit_side = -1;
        float exit_t = NO_HIT;
        for (int side = 0; side < ROOM_SIDES; ++side) {
            const vec3& m = normals[side];
            float g = vdot(m, corners[side]);
            // The normals point into the box, so this drops faces the start lies on or outside of.
            // In later rooms that includes the face the ray came in by, which keeps it from
            // turning back. With a start at x = 4, a face at x = 10 can be left by, but the next
            // room's near face at x = 10 cannot.
            if (vdot(m, current.start) <= g)
                continue;
            float t = plane_ray_param(m, g, current.start, current.direction);
            if (t > 0 && t < exit_t) {
                exit_t = t;
                exit_side = side;
            }
        }
        r = exit_side >= 0 ? room_link(r, exit_side) : nullptr;
    }
    return best;
}

float line_of_sight(const vec3& start, const vec3& displacement)
{
    ray_record ray;
    ray_init(&ray, start);
    return ray_cast_rooms(&ray, displacement, ray.rm, 0.0001f);
}
