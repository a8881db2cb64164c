// Contact tests between collision shapes, and the vertical capsule.
#include <cmath>

#include "world/physics/shape.h"
#include "core/maths.h"
#include "world/world.h"

namespace {

// Tests pairs of shapes for contact and gives the normal between them. shapes_intersect picks the
// test by kind and puts the sphere first, so a pair without a sphere never touches. A quad is
// tested as two triangles, and sphere_hit_triangle reduces each to a circle against a triangle in
// the plane, solved by circle_hit_triangle_2d. The capsule functions stand apart: capsule_init
// must fill the record before capsule_hit_sphere reads it.
constexpr float FAR_AWAY_SQ = 1e37f;

float cross2(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

}  // namespace

int sphere_hit_sphere(vec3* normal, const collision_shape* a, const collision_shape* b, int flag)
{
    vec3 d = vsub(b->sphere.centre, a->sphere.centre);
    float reach = a->sphere.radius + b->sphere.radius;
    // Strict, so spheres that just touch do not count: radii 1 and 2 with centres 3 apart give 9 >
    // 9, a miss.
    if (!(reach * reach > vlength_sq(d)))
        return 0;
    if (normal) {
        vec3_normalize(d);
        *normal = flag ? vneg(d) : d;
    }
    return 1;
}

int sphere_hit_sphere_scaled(vec3* normal, float* depth, const collision_shape* a, const collision_shape* b,
                             int flag, float normal_factor, float distance_factor)
{
    vec3 d = vsub(b->sphere.centre, a->sphere.centre);
    // A factor below 1 widens the reach sideways: with 0.5 and a reach of 2, spheres at equal
    // height meet when less than 4 apart. The depth is measured in this scaled space too.
    d.x *= distance_factor;
    d.z *= distance_factor;
    float reach = a->sphere.radius + b->sphere.radius;
    if (!(reach * reach > vlength_sq(d)))
        return 0;
    if (depth)
        *depth = reach - vec3_length(d);
    if (normal) {
        // Applied on top of distance_factor, as d is already scaled. A factor below 1 tilts the
        // normal towards the vertical: d = (1, 1, 0) with 0.5 becomes (0.5, 1, 0) before
        // normalising.
        vec3 n{d.x * normal_factor, d.y, d.z * normal_factor};
        vec3_normalize(n);
        *normal = flag ? vneg(n) : n;
    }
    return 1;
}

// Edge i runs from vertex i to vertex (i + 1) mod 3. D is measured so that
// it is positive on the triangle's inner side in the frame that
// sphere_hit_triangle builds (there the vertices run clockwise).
int circle_hit_triangle_2d(float point[2], float radius, const float centre[2], const float vertices[3][2])
{
    const float qx = centre[0];
    const float qy = centre[1];
    bool inside = true;
    float best = FAR_AWAY_SQ;
    int best_region = -1;
    float best_x = 0, best_y = 0;
    for (int i = 0; i < 3; ++i) {
        const float* v = vertices[i];
        const float* w = vertices[(i + 1) % 3];
        float ex = w[0] - v[0];
        float ey = w[1] - v[1];
        float length = std::sqrt(ex * ex + ey * ey);
        if (length > 0) {
            ex /= length;
            ey /= length;
        }
        float rx = qx - v[0];
        float ry = qy - v[1];
        // Signed distance of the centre from the edge's line. The centre is inside only when this
        // is positive for all three edges.
        float d = cross2(ex, ey, rx, ry);
        if (d > 0)
            continue;
        inside = false;
        float a = rx * ex + ry * ey;
        const float* corner = nullptr;
        int corner_region = 0;
        if (a < 0) {
            corner = v;
            // The start of edge i is shared with the edge before it: for i = 0 these are edges 0
            // and 2, giving code 5. The end is shared with the next edge, giving code 3.
            corner_region = (1 << i) | (1 << ((i + 2) % 3));
        } else if (a > length) {
            corner = w;
            corner_region = (1 << i) | (1 << ((i + 1) % 3));
        }
        if (corner) {
            float cx = qx - corner[0];
            float cy = qy - corner[1];
            float dist_sq = cx * cx + cy * cy;
            if (dist_sq > radius * radius)
                break;  // an out-of-reach corner ends the examination
            if (dist_sq < best) {
                best = dist_sq;
                best_region = corner_region;
                best_x = corner[0];
                best_y = corner[1];
            }
        } else {
            // The whole triangle lies beyond this edge's line, so a centre more than a radius
            // outside it can reach no part of the triangle.
            if (d + radius < 0)
                return -1;
            float dist_sq = d * d;
            if (dist_sq < best) {
                best = dist_sq;
                best_region = 1 << i;
                best_x = v[0] + a * ex;
                best_y = v[1] + a * ey;
            }
        }
    }
    if (inside) {
        point[0] = qx;
        point[1] = qy;
        return 0;
    }
    // Reached when an out-of-reach corner ended the loop before any edge or corner was accepted.
    if (best_region < 0)
        return -1;
    point[0] = best_x;
    point[1] = best_y;
    return best_region;
}

// Cuts the sphere with the triangle's plane, tests the resulting circle in a 2D frame with p[1] as
// origin, and lifts the hit point back into space.
int sphere_hit_triangle(vec3* point, vec3* normal, const collision_shape* sphere,
                        const collision_shape* triangle, int flag)
{
    const vec3& c = sphere->sphere.centre;
    const float r = sphere->sphere.radius;
    const vec3* p = triangle->triangle.p;
    vec3 u = vsub(p[0], p[1]);
    vec3 w = vsub(p[2], p[1]);
    vec3 n = vcross(w, u);
    float uu = vlength_sq(u);
    float ww = vlength_sq(w);
    // The ratio is the squared sine of the angle at p[1], so angles whose sine is below 0.01 are
    // refused as slivers. The first test keeps a zero edge out of the division.
    if (!(ww * uu > 0) || vlength_sq(n) / (ww * uu) < 0.0001f)
        return 0;
    vec3 n_hat = vscale(n, 1.0f / vec3_length(n));
    vec3 cp = vsub(c, p[1]);
    float h = vdot(cp, n_hat);
    // Contact is one-sided: a centre behind the plane never hits. The upper bound also keeps the
    // square root below from going negative; r = 5 and h = 3 leave a circle of radius 4.
    if (h > r || h < 0)
        return 0;
    vec3 x_hat = vscale(u, 1.0f / std::sqrt(uu));
    // In this frame p[0] lies on the positive x axis and p[2] at negative y, which makes the inner
    // side of each edge positive in circle_hit_triangle_2d.
    vec3 y_hat = vcross(n_hat, x_hat);
    vec3_normalize(y_hat);
    const float vertices[3][2] = {
        {vdot(u, x_hat), vdot(u, y_hat)},
        {0, 0},
        {vdot(w, x_hat), vdot(w, y_hat)},
    };
    const float centre[2] = {vdot(cp, x_hat), vdot(cp, y_hat)};
    float hit[2];
    int region = circle_hit_triangle_2d(hit, std::sqrt(r * r - h * h), centre, vertices);
    if (region < 0)
        return 0;

    enum { NONE, FACE, EDGE } kind;
    // Codes 1, 2 and 4 are single edges, which edge_flags can switch off. Codes 3, 5 and 6 are
    // corners, which it cannot.
    if (region == 0)
        kind = FACE;
    else if (region == 1 || region == 2 || region == 4)
        kind = (triangle->triangle.edge_flags & region) ? NONE : EDGE;
    else
        kind = EDGE;
    // Mode 1 gives edge and corner hits the face normal; mode 2 drops them and keeps only face
    // hits.
    if (world.triangle_test_mode == 1 && kind != NONE)
        kind = FACE;
    else if (world.triangle_test_mode == 2 && kind == EDGE)
        kind = NONE;

    vec3 at = vadd(p[1], vadd(vscale(x_hat, hit[0]), vscale(y_hat, hit[1])));
    // Written even when the hit is then dropped, so the caller must go by the return value and not
    // by the point.
    if (point)
        *point = at;
    if (kind == NONE)
        return 0;
    vec3 result = n_hat;
    if (kind == EDGE) {
        result = vsub(c, at);
        vec3_normalize(result);
    }
    if (normal)
        *normal = flag == 0 ? vneg(result) : result;
    return 1;
}

int sphere_hit_quad(vec3* normal, const collision_shape* sphere, const collision_shape* quad, int flag)
{
    const vec3* p = quad->quad.p;
    // The diagonal p0-p2 is inside the quad: it never gives an edge contact.
    collision_shape a, b;
    // The diagonal is edge 2 (p2 to p0) of the first triangle and edge 0 (p0 to p2) of the second,
    // hence the different bits.
    shape_init_triangle(&a, p[0], p[1], p[2], 1 << 2);
    shape_init_triangle(&b, p[0], p[2], p[3], 1 << 0);
    vec3 na{}, nb{};
    int hit_a = sphere_hit_triangle(nullptr, &na, sphere, &a, 1);
    int hit_b = sphere_hit_triangle(nullptr, &nb, sphere, &b, 1);
    if (!hit_a && !hit_b)
        return 0;
    vec3 result;
    if (hit_a && hit_b) {
        vec3 plane = vcross(vsub(p[2], p[1]), vsub(p[0], p[1]));
        vec3 u = vsub(p[0], p[1]);
        vec3 w = vsub(p[2], p[1]);
        float uu = vlength_sq(u) * vlength_sq(w);
        if (!(uu > 0) || vlength_sq(plane) / uu < 0.0001f)
            return 0;
        vec3_normalize(plane);
        // Takes the normal that leans further from the quad's own: with dot products of 1 for a
        // face hit and 0.7 for an edge hit, the edge normal wins.
        result = vdot(na, plane) < vdot(nb, plane) ? na : nb;
    } else {
        result = hit_a ? na : nb;
    }
    if (normal)
        *normal = flag != 1 ? vneg(result) : result;
    return 1;
}

int shapes_intersect(vec3* normal, const collision_shape* a, const collision_shape* b, int flag)
{
    if (a->kind == SHAPE_SPHERE) {
        switch (b->kind) {
        case SHAPE_SPHERE: return sphere_hit_sphere(normal, a, b, flag);
        case SHAPE_TRIANGLE: return sphere_hit_triangle(nullptr, normal, a, b, flag);
        case SHAPE_QUAD: return sphere_hit_quad(normal, a, b, flag);
        default: return 0;
        }
    }
    if (b->kind == SHAPE_SPHERE) {
        // The arguments are swapped to put the sphere first, so the flag is turned round to keep
        // the normal's direction in terms of a and b.
        int inverted = flag == 0 ? 1 : 0;
        if (a->kind == SHAPE_TRIANGLE)
            return sphere_hit_triangle(nullptr, normal, b, a, inverted);
        if (a->kind == SHAPE_QUAD)
            return sphere_hit_quad(normal, b, a, inverted);
    }
    return 0;
}

// half_height includes the cap, so it must not be less than radius or bottom would lie above top.
// A half height of 1 and a radius of 0.3 at the origin put the segment from y = -0.7 to 0.7,
// length 1.4.
void capsule_init(capsule* cap, const vec3& centre, float half_height, float radius)
{
    vec3 reach{0, half_height - radius, 0};
    cap->bottom = vsub(centre, reach);
    cap->top = vadd(centre, reach);
    cap->length = 2 * (half_height - radius);
    cap->half_height = half_height;
    cap->radius = radius;
}

// Measures from the nearest point of the segment: bottom, top, or the point level with the centre,
// where only x and z count.
int capsule_hit_sphere(float* depth, vec3* normal, const capsule* cap, const vec3& centre, float radius)
{
    float dy = centre.y - cap->bottom.y;
    vec3 v;
    if (dy < 0)
        v = vsub(centre, cap->bottom);
    else if (dy > cap->length)
        v = vsub(centre, cap->top);
    else
        v = {centre.x - cap->bottom.x, 0, centre.z - cap->bottom.z};
    float reach = cap->radius + radius;
    float dist_sq = vlength_sq(v);
    if (!(dist_sq < reach * reach))
        return 0;
    float dist = std::sqrt(dist_sq);
    // A centre exactly on the segment has no direction to be pushed in, so straight up is used.
    if (normal)
        *normal = dist > 0 ? vscale(v, 1.0f / dist) : vec3{0, 1, 0};
    if (depth)
        *depth = reach - dist;
    return 1;
}
