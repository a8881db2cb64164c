// Portals: reading, the portal chain to a room and the narrowed frustum.

#include "core/maths.h"
#include "graphics/render/portals.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/reading.h"
#include "graphics/render/frustum.h"
#include "graphics/render/frame_hooks.h"
#include "graphics/render/portal_graph.h"
#include "graphics/render/render_state.h"

namespace {

const char* const side_names[ROOM_SIDES] = {"NORTH", "SOUTH", "EAST", "WEST", "UP", "DOWN"};

// How far a portal's view is opened beyond its edges, in units of the
// tangent of the view angle (about a third of a pixel at 640 wide).
constexpr float PORTAL_SEAM_WIDEN = 0.001f;
// A portal vertex closer than this to a bound of the view (in the same
// units) counts as reaching it: ten times the opening above.
constexpr float PORTAL_BOUND_MARGIN = 0.01f;

void eye_point(vec3& out, const vec3& world) { mat34_transform_point(out, world, render.eye_matrix); }

// Planes through the eye that bound the clipped portal, into the next
// frustum of the stack. With 3 or 4 vertices one plane per edge; with more
// the bounding rectangle of the projected points.
void portal_planes_build(const frustum_polygon& clipped, void* data)
{
    frustum& out = *static_cast<frustum*>(data);
    int n = clipped.count;
    vec3 q[MAX_PORTAL_CLIP_VERTS];
    for (int i = 0; i < n; ++i) {
        const float* p = clipped.points[i];
        // The near plane was not among the clip planes: a vertex at the eye
        // has no direction. Fall back to the unnarrowed view.
        if (!(p[2] > 0.0f)) {
            out.count = -1;
            return;
        }
        q[i] = {p[0] / p[2], p[1] / p[2], 1.0f};
    }
    if (n <= 4) {
        vec3 centre{0, 0, 0};
        for (int i = 0; i < n; ++i)
            centre = {centre.x + q[i].x / n, centre.y + q[i].y / n, 1.0f};
        for (int i = 0; i < n && out.count < MAX_FRUSTUM_PLANES; ++i) {
            vec3 c = vcross(q[(i + 1) % n], q[i]);
            float len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
            if (!(len > 0.0f))
                continue;
            c = {c.x / len, c.y / len, c.z / len};
            // Either winding of the portal's vertices bounds the same view.
            if (c.x * centre.x + c.y * centre.y + c.z * centre.z < 0)
                c = {-c.x, -c.y, -c.z};
            // Opened by a fraction of a pixel: the room behind is clipped to
            // these planes while the near room's hole is projected from its
            // own vertices, and the two roundings must not leave a crack
            // between them (the span buffer hides what overlaps).
            c.z += PORTAL_SEAM_WIDEN;
            len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
            c = {c.x / len, c.y / len, c.z / len};
            out.planes[out.count++] = {{c.x, c.y, c.z}, 0};
        }
        return;
    }
    float minx = 1e37f, miny = 1e37f, maxx = -1e37f, maxy = -1e37f;
    for (int i = 0; i < n; ++i) {
        minx = std::fmin(minx, q[i].x);
        maxx = std::fmax(maxx, q[i].x);
        miny = std::fmin(miny, q[i].y);
        maxy = std::fmax(maxy, q[i].y);
    }
    auto plane = [](float a, float nx, float ny) {
        a += PORTAL_SEAM_WIDEN;
        float s = 1.0f / std::sqrt(a * a + 1.0f);
        return clip_plane{{nx * s, ny * s, a * s}, 0};
    };
    out.planes[out.count++] = plane(std::fabs(minx), 1, 0);
    out.planes[out.count++] = plane(std::fabs(maxx), -1, 0);
    out.planes[out.count++] = plane(std::fabs(miny), 0, 1);
    out.planes[out.count++] = plane(std::fabs(maxy), 0, -1);
}

// A portal that reaches a bound of the current view (the screen's edge,
// or the first portal's plane seen through a second) is seen only up to
// that bound, but its own opened planes lie a fraction of a pixel beyond
// it. The bound itself then closes the view: nothing drawn behind the
// portal may project outside the screen, where the projection clamps each
// coordinate on its own and bends every edge through such a vertex.
void close_at_view_bounds(frustum& out, const vec3* portal, int count)
{
    for (int p = 1; p < render.frustum.plane_count && out.count < MAX_FRUSTUM_PLANES; ++p) {
        const clip_plane& pl = render.frustum.planes[p];
        for (int i = 0; i < count; ++i) {
            const vec3& v = portal[i];
            const float margin = PORTAL_BOUND_MARGIN * std::fabs(v.z);
            if (pl.n[0] * v.x + pl.n[1] * v.y + pl.n[2] * v.z < pl.d + margin) {
                out.planes[out.count++] = pl;
                break;
            }
        }
    }
}

}  // namespace

room_portal* portal_read(const vec3* const* vertices, int count, const vec3& offset, const std::string& where)
{
    const char* line_break = where.empty() ? "" : "\n";
    if (count < 3)
        graceful_exitf("ERROR: portals must have 3 or more verts%s%s", line_break, where.c_str());
    if (count > MAX_PORTAL_VERTS)
        graceful_exitf("ERROR: portals can not have more than %d verts%s%s", MAX_PORTAL_VERTS, line_break,
                       where.c_str());
    room_portal* p = static_cast<room_portal*>(mem_calloc(1, sizeof(room_portal)));
    p->count = count;
    for (int i = 0; i < count; ++i) {
        p->verts[i] = static_cast<vec3*>(mem_alloc(sizeof(vec3)));
        *p->verts[i] = {vertices[i]->x + offset.x, vertices[i]->y + offset.y, vertices[i]->z + offset.z};
    }
    return p;
}

void portals_load(portal_room* r, oat_scope* scope)
{
    vec3 offset = oat_get_bool(scope, "WORLD_COORDS", 0) ? vec3_zero : r->origin;
    for (int side = 0; side < ROOM_SIDES; ++side) {
        const oat_value* record = oat_find(scope, side_names[side]);
        if (!record)
            continue;
        // A side of too few or too many vertices names its record's line.
        const std::string where =
            record->line < 0 ? "" : where_text(record->file, record->line);
        oat_list* list = oat_get_list(scope, side_names[side]);
        // Lists come newest first: walk them backwards for file order.
        std::vector<const vec3*> verts;
        for (int i = list ? list->count - 1 : -1; i >= 0; --i)
            verts.push_back(oat_value_vector(list->entries[i].value));
        r->portals[side] = portal_read(verts.data(), static_cast<int>(verts.size()), offset, where);
    }
}

void portal_free_verts(room_portal* portal)
{
    for (int i = 0; i < portal->count; ++i) {
        mem_free(portal->verts[i]);
        portal->verts[i] = nullptr;
    }
    portal->count = 0;
}

int portal_narrow(const room_portal* portal)
{
    if (!portal)
        return 1;
    vec3 local[MAX_PORTAL_VERTS];
    frustum_polygon poly{portal->count, {}};
    for (int i = 0; i < portal->count; ++i) {
        eye_point(local[i], *portal->verts[i]);
        poly.points[i] = &local[i].x;
    }
    if (render.frustum.portal_depth + 1 >= FRUSTUM_DEPTHS)
        return 1;
    frustum& out = render.frustum.stack[render.frustum.portal_depth + 1];
    out.count = 1;
    clip_polygon_planes(poly, portal_planes_build, &out, render.frustum.plane_count - 1,
                        render.frustum.planes + 1);
    if (out.count < 0)
        return 1;
    if (out.count < 4)
        return 0;
    close_at_view_bounds(out, local, portal->count);
    out.planes[0] = {{0, 0, 1}, NEAR_PLANE_Z};
    ++render.frustum.portal_depth;
    render.frustum.plane_count = out.count;
    render.frustum.planes = out.planes;
    return 1;
}

int portal_visible(const portal_room* target)
{
    const portal_room* r = render_camera_room();
    if (!r)
        return 1;
    for (int s = 0; s < ROOM_SIDES; ++s)
        if (r->links[s] == target)
            return portal_narrow(r->portals[s]);
    for (int bit = 0; bit < 30; ++bit) {
        if (!(r->extralink_mask & (1 << bit)))
            continue;
        const char* code = extralink_codes[bit];
        int e = room_side_of_letter(code[0]), g = room_side_of_letter(code[1]);
        const portal_room* n = r->links[e];
        if (!n)
            graceful_exitf("bad extralink %c%c in %s", code[0], code[1], escaped_text(r->name).c_str());
        if (n->links[g] == target) {
            if (!portal_narrow(r->portals[e]))
                return 0;
            return portal_narrow(n->portals[g]);
        }
    }
    return 1;
}

int room_visible(const portal_room* r)
{
    frustum_use_base();
    if (r == render_camera_room())
        return 1;
    vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        vec3 w{i & 1 ? r->box_max.x : r->box_min.x, i & 2 ? r->box_max.y : r->box_min.y,
               i & 4 ? r->box_max.z : r->box_min.z};
        eye_point(corners[i], w);
    }
    for (int p = 0; p < render.frustum.plane_count; ++p) {
        const clip_plane& pl = render.frustum.planes[p];
        int outside = 0;
        for (const vec3& c : corners)
            outside += pl.n[0] * c.x + pl.n[1] * c.y + pl.n[2] * c.z < pl.d;
        if (outside == 8)
            return 0;
    }
    return portal_visible(r);
}
