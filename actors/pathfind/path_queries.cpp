// Queries of the land creatures on the loaded areas: cells of world
// points, free lines, paths of corner cells, free distances, random free
// cells and the occupied marks of creatures.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actors/pathfind/mapman.h"
#include "actors/pathfind/offset_tables.h"
#include "core/random.h"
#include "core/maths.h"
#include "world/physics/physics.h"

namespace {

// Segment tests one path search may make, and perpendicular steps per side.
constexpr int32_t MAX_SEGMENT_CALLS = 50;
constexpr int32_t MAX_DETOUR_STEPS = 300;
// A blocked cell this near (squared, in cells) to the segment's start
// gives way to the segment's middle.
constexpr int32_t NEAR_HIT_DIST2 = 30;
constexpr int32_t RANDOM_CELL_TRIES = 50;
// How far outside the map a point may fall and still be searched for.
constexpr int32_t SEARCH_MARGIN = 10;
// Extra distance a sight line must clear, so a surface right at its far end still blocks the view.
constexpr float SIGHT_SLACK = 0.001f;

// float to int with defined results for any value (NaN gives the low end).
int32_t to_cell(double v)
{
    constexpr double LIMIT = 1e9;
    // The test is negated because a comparison with NaN is false; written as v < -LIMIT it would
    // let NaN reach the cast, which is undefined for it.
    if (!(v >= -LIMIT))
        return int32_t(-LIMIT);
    if (v > LIMIT)
        return int32_t(LIMIT);
    return int32_t(v);
}

bool valid_plane(int32_t m) { return m >= 1 && m <= MAX_AREA_PLANES; }

// A cell given by a base cell (which may come from any file) and an
// offset, when it lies in the map.
bool offset_cell(const pmap* map, const int32_t base[2], int32_t dx, int32_t dy, int32_t* x, int32_t* y)
{
    // Summed in 64 bits so that a base near the int32_t limits fails the range test instead of
    // overflowing. The outputs are written only on success.
    const int64_t cx = int64_t(base[0]) + dx, cy = int64_t(base[1]) + dy;
    if (cx < 0 || cy < 0 || cx >= map->width || cy >= map->height)
        return false;
    *x = int32_t(cx);
    *y = int32_t(cy);
    return true;
}

// State shared by the whole recursion of one map_find_path call. The points buffer belongs to that
// function's caller, count is the next slot to fill, and calls adds up over all branches rather
// than following the depth.
struct search_context {
    const pmap* map;
    int32_t m;
    path_point* points;
    int32_t count;
    int32_t capacity;
    int32_t calls;
};

struct cell {
    int32_t x;
    int32_t y;
    bool operator==(const cell&) const = default;
};

// A full buffer makes the whole search fail rather than return a shortened path.
bool append(search_context& ctx, cell c)
{
    if (ctx.count >= ctx.capacity)
        return false;
    ctx.points[ctx.count++] = {int16_t(c.x), int16_t(c.y)};
    return true;
}

// Steps from h across the segment a -> b on one side (dir -1 or +1) to
// the first free cell; the number of steps, or -1 when none is found.
int32_t perpendicular_free(const search_context& ctx, cell a, cell b, cell h, int dir, cell* found)
{
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    const bool vertical = std::abs(dx) < std::abs(dy);
    // Slope of the perpendicular for each step along the axis the segment covers least. From (0,
    // 0) to (10, 4), k is -0.4 and t = 5 gives the offset (-2, 5), at right angles to the segment.
    // Equal ends would divide zero by zero, so the caller rules them out.
    const double k = vertical ? -double(dx) / double(dy) : -double(dy) / double(dx);
    for (int32_t step = 0; step < MAX_DETOUR_STEPS; ++step) {
        const int32_t t = step * dir;
        const int32_t across = to_cell(std::floor(double(t) * k + 0.5));
        const cell c = vertical ? cell{h.x + t, h.y + across} : cell{h.x + across, h.y + t};
        if (!pmap_inside(ctx.map, c.x, c.y))
            return -1;
        if (pmap_cell_free(ctx.map, c.x, c.y, ctx.m)) {
            *found = c;
            return step;
        }
    }
    return -1;
}

// A free segment adds its start alone; a blocked one is split at a free cell d beside the
// obstacle, and both halves are searched in order from start to goal. Because a segment leaves out
// its own end, joints are not stored twice and map_find_path has to append the goal.
bool search_segment(search_context& ctx, cell a, cell b)
{
    // This budget ends a search that splits without progress, for instance when d equals a and the
    // second half is the whole segment again. One failure unwinds all levels above.
    if (ctx.calls++ > MAX_SEGMENT_CALLS)
        return false;
    int32_t hx, hy;
    if (!map_line_blocked(ctx.map, ctx.m, a.x, a.y, b.x, b.y, &hx, &hy))
        return append(ctx, a);
    cell h{hx, hy};
    const int32_t ex = h.x - a.x, ey = h.y - a.y;
    // A hit at offset (5, 2) has squared distance 29 and is replaced by the middle; at (5, 3) it
    // is 34 and the hit cell stays.
    if (ex * ex + ey * ey <= NEAR_HIT_DIST2)
        h = {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
    cell d = h;
    if (!(a == b)) {
        cell side1{}, side2{};
        const int32_t steps1 = perpendicular_free(ctx, a, b, h, -1, &side1);
        const int32_t steps2 = perpendicular_free(ctx, a, b, h, 1, &side2);
        if (steps1 < 0 && steps2 < 0)
            return false;
        d = steps1 >= 0 && (steps2 < 0 || steps1 < steps2) ? side1 : side2;
    }
    if (!(d == a) && !search_segment(ctx, a, d))
        return false;
    if (!(d == b) && !search_segment(ctx, d, b))
        return false;
    return true;
}

// Runs of points along one row or column become one leg.
int32_t merge_straight_runs(path_point* p, int32_t count)
{
    // Compacts in place: kept never passes r, so no unread point is overwritten. (0, 0), (3, 0),
    // (7, 0) becomes (0, 0), (7, 0).
    int32_t kept = std::min(count, 2);
    for (int32_t r = 2; r < count; ++r) {
        path_point& a = p[kept - 2];
        path_point& b = p[kept - 1];
        const path_point c = p[r];
        // The product is positive only when both legs go the same way. A path that doubles back,
        // such as x = 0, 5, 2, gives -3 * 5 and keeps its turning point.
        if (a.y == b.y && b.y == c.y && (c.x - b.x) * (b.x - a.x) > 0)
            b.x = c.x;
        else if (a.x == b.x && b.x == c.x && (c.y - b.y) * (b.y - a.y) > 0)
            b.y = c.y;
        else
            p[kept++] = c;
    }
    return kept;
}

// Drops every point that the point before it can see past; repeated
// until nothing changes.
int32_t take_shortcuts(const pmap* map, int32_t m, path_point* p, int32_t count)
{
    bool changed = true;
    while (changed && count > 2) {
        changed = false;
        int32_t kept = 2;
        for (int32_t r = 2; r < count; ++r) {
            const path_point from = p[kept - 2];
            if (!map_line_blocked(map, m, from.x, from.y, p[r].x, p[r].y, nullptr, nullptr)) {
                // Overwrites the middle point but leaves from in place, so the next point is
                // tested from the same cell: if A sees C and then D, the run A, B, C, D shrinks to
                // A, D.
                p[kept - 1] = p[r];
                changed = true;
            } else {
                p[kept++] = p[r];
            }
        }
        count = kept;
    }
    return count;
}

}  // namespace

void map_cell_to_point(const mapman_area* area, int32_t x, int32_t y, vec3* out)
{
    out->x = area->org_point.x + float(int64_t(x) - area->org_cell[0]) * area->skip[0];
    out->y = area->org_point.y;
    out->z = area->org_point.z + float(int64_t(y) - area->org_cell[1]) * area->skip[2];
}

// Walks the cells along the longer axis, both ends included, up to the first that is off the map
// or not free. (0, 0) to (4, 2) tests (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). The way back
// takes (3, 1) and (1, 0) instead, so a line free in one direction can be blocked in the other.
// The hit outputs may be null and are left unwritten on a free line.
int32_t map_line_blocked(const pmap* map, int32_t m, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         int32_t* hit_x, int32_t* hit_y)
{
    auto blocked = [&](int32_t x, int32_t y) {
        if (pmap_inside(map, x, y) && pmap_cell_free(map, x, y, m))
            return false;
        if (hit_x)
            *hit_x = x;
        if (hit_y)
            *hit_y = y;
        return true;
    };
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const int32_t sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int32_t sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (ax == 0 && ay == 0)
        return blocked(x0, y0) ? 1 : 0;
    // A cell outside the map ends the walk, so it never runs past the map.
    if (ax >= ay) {
        int64_t err = -ax;
        int32_t y = y0;
        for (int32_t x = x0;; x += sx) {
            if (blocked(x, y))
                return 1;
            if (x == x1)
                break;
            err += 2 * ay;
            if (err >= 0) {
                y += sy;
                err -= 2 * ax;
            }
        }
    } else {
        int64_t err = -ay;
        int32_t x = x0;
        for (int32_t y = y0;; y += sy) {
            if (blocked(x, y))
                return 1;
            if (y == y1)
                break;
            err += 2 * ax;
            if (err >= 0) {
                x += sx;
                err -= 2 * ay;
            }
        }
    }
    return 0;
}

// Returns 0 and sets count on success. On failure it returns 1 and leaves count alone, though path
// may already hold some points. The capacity must fit the path before it is simplified.
int32_t map_find_path(const mapman_area* area, int32_t m, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                      path_point* path, int32_t capacity, int32_t* count, int32_t simplify)
{
    const pmap* map = area->map;
    if (!pmap_inside(map, x0, y0) || !pmap_inside(map, x1, y1) || !pmap_cell_free(map, x0, y0, m) ||
        !pmap_cell_free(map, x1, y1, m))
        return 1;
    search_context ctx{map, m, path, 0, capacity, 0};
    if (!search_segment(ctx, {x0, y0}, {x1, y1}) || !append(ctx, {x1, y1}))
        return 1;
    int32_t n = ctx.count;
    if (simplify) {
        n = merge_straight_runs(path, n);
        n = take_shortcuts(map, m, path, n);
    }
    *count = n;
    return 0;
}

int32_t map_point_to_cell(const mapman_area* area, int32_t m, const vec3* point, int32_t cell_out[2],
                          const vec3* margins, int32_t search, int32_t* dist2, int32_t raw_cell[2])
{
    if (dist2)
        *dist2 = -1;
    if (raw_cell)
        raw_cell[0] = raw_cell[1] = -1;
    if (!valid_plane(m))
        return 1;
    const vec3& p = *point;
    if (margins) {
        const vec3& lo = area->lo_point[m - 1];
        const vec3& hi = area->hi_point[m - 1];
        if (p.x < lo.x - margins->x || p.x > hi.x + margins->x || p.y < lo.y - margins->y ||
            p.y > hi.y + margins->y || p.z < lo.z - margins->z || p.z > hi.z + margins->z)
            return 1;
    }
    const pmap* map = area->map;
    // In single precision, so that a point halfway between two cells
    // rounds up as the cells' own arithmetic does.
    const float fx = (p.x - area->org_point.x) / area->skip[0];
    const float fz = (p.z - area->org_point.z) / area->skip[2];
    // Rounds to the nearest cell with halves going up: 2.5 gives 3 and -2.5 gives -2. The origin
    // cell is added in double, so to_cell clamps the complete sum.
    const int32_t rx = to_cell(double(std::floor(fx + 0.5f)) + area->org_cell[0]);
    const int32_t ry = to_cell(double(std::floor(fz + 0.5f)) + area->org_cell[1]);
    if (raw_cell) {
        raw_cell[0] = rx;
        raw_cell[1] = ry;
    }
    if (pmap_inside(map, rx, ry) && pmap_cell_free(map, rx, ry, m)) {
        cell_out[0] = rx;
        cell_out[1] = ry;
        if (dist2)
            *dist2 = 0;
        return 0;
    }
    if (!search)
        return 1;
    if (rx < -SEARCH_MARGIN || ry < -SEARCH_MARGIN || rx >= map->width + SEARCH_MARGIN ||
        ry >= map->height + SEARCH_MARGIN)
        return 1;
    // A shorter prefix of the distance-ordered table is a smaller search radius: 484 entries from
    // plane 4 up, 256 for plane 3, 128 below.
    const int32_t n = m >= 4 ? SPIRAL_COUNT : m == 3 ? 256 : 128;
    const vec3 q{p.x, area->org_point.y, p.z};
    // Entry 0 is the cell (rx, ry) itself, already rejected above. The table runs outwards, so the
    // first cell that passes is the nearest in cells.
    for (int32_t i = 1; i < n; ++i) {
        const spiral_offset o = map_spiral_offset(i);
        const int32_t cx = rx + o.dx, cy = ry + o.dy;
        if (!pmap_inside(map, cx, cy) || !pmap_cell_free(map, cx, cy, m))
            continue;
        vec3 c;
        map_cell_to_point(area, cx, cy, &c);
        vec3 u = vsub(c, q);
        const float length = std::sqrt(vlength_sq(u));
        if (length > 0) {
            u = vscale(u, 1.0f / length);
            const float needed = length + SIGHT_SLACK;
            // The view must be clear from both ends, so an obstacle met in one direction only
            // still rules the cell out.
            if (!(line_of_sight(q, u) > needed) || !(line_of_sight(c, vneg(u)) > needed))
                continue;
        }
        cell_out[0] = cx;
        cell_out[1] = cy;
        if (dist2)
            *dist2 = o.dist2;
        return 0;
    }
    return 1;
}

// A qualifying preferred area is returned at once, even if another is nearer in height. When the
// result is null, none of the outputs has been written.
mapman_area* mapman_find_area(const vec3* point, const vec3* margins, int32_t m, int32_t cell_out[2],
                              mapman_area* preferred, int32_t search, int32_t* dist2, int32_t raw_cell[2])
{
    if (!valid_plane(m))
        return nullptr;
    const vec3 none{0, 0, 0};
    const vec3& margin = margins ? *margins : none;
    const vec3& p = *point;
    struct found_cell {
        int32_t cell[2] = {-1, -1};
        int32_t dist2 = -1;
        int32_t raw[2] = {-1, -1};
    };
    auto qualifies = [&](const mapman_area* a, found_cell* f) {
        const vec3& lo = a->lo_point[m - 1];
        const vec3& hi = a->hi_point[m - 1];
        if (p.x < lo.x - margin.x || p.x > hi.x + margin.x || p.y < a->org_point.y - margin.y ||
            p.y > a->org_point.y + margin.y || p.z < lo.z - margin.z || p.z > hi.z + margin.z)
            return false;
        // Margins are passed as null because the box was tested just above, with the height
        // measured from org_point. Without cell_out the box alone decides, and dist2 and raw_cell
        // come back as -1.
        return !cell_out || map_point_to_cell(a, m, point, f->cell, nullptr, search, &f->dist2, f->raw) == 0;
    };
    auto give_back = [&](mapman_area* a, const found_cell& f) {
        if (cell_out) {
            cell_out[0] = f.cell[0];
            cell_out[1] = f.cell[1];
        }
        if (dist2)
            *dist2 = f.dist2;
        if (raw_cell) {
            raw_cell[0] = f.raw[0];
            raw_cell[1] = f.raw[1];
        }
        return a;
    };
    found_cell f;
    if (preferred && qualifies(preferred, &f))
        return give_back(preferred, f);
    mapman_area* best = nullptr;
    found_cell best_cell;
    float best_height = 0;
    for (int32_t i = 0; i < mapman_area_count(); ++i) {
        mapman_area* a = mapman_area_get(i);
        if (a == preferred || !qualifies(a, &f))
            continue;
        const float height = std::fabs(a->lo_point[m - 1].y - p.y);
        // Strictly less, so among areas with equal height difference the first in the list wins.
        if (!best || height < best_height) {
            best = a;
            best_cell = f;
            best_height = height;
        }
    }
    return best ? give_back(best, best_cell) : nullptr;
}

// The ray starts at from, but the result is the distance from reference to the ray's end or to the
// blocking cell. Angle 0 points towards smaller y, a quarter turn towards larger x.
float map_free_distance(const mapman_area* area, int32_t m, const int32_t from[2], const int32_t reference[2],
                        float angle, float distance)
{
    const double steps = double(distance) / MAP_CELL_SIZE;
    const int32_t tx = to_cell(std::trunc(from[0] + std::sin(double(angle)) * steps));
    const int32_t ty = to_cell(std::trunc(from[1] - std::cos(double(angle)) * steps));
    auto cells_from_reference = [&](int32_t x, int32_t y) {
        const double dx = double(x) - reference[0], dy = double(y) - reference[1];
        return float(std::sqrt(dx * dx + dy * dy) * MAP_CELL_SIZE);
    };
    int32_t hx, hy;
    if (!map_line_blocked(area->map, m, from[0], from[1], tx, ty, &hx, &hy))
        return cells_from_reference(tx, ty);
    const bool moved = from[0] != reference[0] || from[1] != reference[1];
    // A sum of 1 means the blocking cell shares an edge with from, so there is no way ahead, which
    // the distance from reference would not show. A diagonal neighbour gives 2 and is measured as
    // usual.
    if (moved && std::abs(int64_t(hx) - from[0]) + std::abs(int64_t(hy) - from[1]) == 1)
        return 0;
    return cells_from_reference(hx, hy);
}

// The count includes c itself, which is skipped: 9 tests the eight cells around it. Cells off the
// map do not count as blocked here, unlike in map_line_blocked.
int32_t map_blocked_near(const mapman_area* area, int32_t m, const int32_t c[2], int32_t count)
{
    const pmap* map = area->map;
    const int32_t n = std::min(count, SPIRAL_COUNT);
    for (int32_t i = 1; i < n; ++i) {
        const spiral_offset o = map_spiral_offset(i);
        int32_t x, y;
        if (offset_cell(map, c, o.dx, o.dy, &x, &y) && !pmap_cell_free(map, x, y, m))
            return 1;
    }
    return 0;
}

// Draws at random instead of scanning, so a result of 0 does not prove the plane is full. The cell
// then returned is org_cell, without a test that it is free.
int32_t map_random_free_cell(const mapman_area* area, int32_t m, int32_t c[2])
{
    const pmap* map = area->map;
    for (int32_t i = 0; i < RANDOM_CELL_TRIES; ++i) {
        const int32_t x = random_int(map->width);
        const int32_t y = random_int(map->height);
        if (pmap_cell_free(map, x, y, m)) {
            c[0] = x;
            c[1] = y;
            return 1;
        }
    }
    c[0] = area->org_cell[0];
    c[1] = area->org_cell[1];
    return 0;
}

void map_mark_disc(pmap* map, int32_t x, int32_t y, float radius, int32_t set)
{
    const int64_t r = to_cell(std::floor(double(radius) / MAP_CELL_SIZE + 0.5));
    const int64_t r2 = r * r;
    for (const disc_offset& d : map_disc()) {
        // The table is ordered by distance, so the first cell out of reach ends the loop. The
        // bound is exclusive: r = 1 marks the centre alone, and r = 2 the 9 cells with dist2 below
        // 4.
        if (d.dist2 >= r2)
            break;
        const int32_t centre[2] = {x, y};
        int32_t cx, cy;
        if (!offset_cell(map, centre, d.dx, d.dy, &cx, &cy))
            continue;
        const int v = pmap_get_cell(map, cx, cy);
        // The mark is a single bit, not a count, so clearing one disc also clears the cells it
        // shares with another.
        pmap_set_cell(map, cx, cy, set ? v | PMAP_OCCUPIED : v & ~PMAP_OCCUPIED);
    }
}
