// Area generation: for each of seven creature sizes a flood fill over a
// horizontal grid of cells finds where a creature of that size can stand
// and go from the start point, probing the rooms' static geometry; the
// seven results fold into the area's 4-bit cell map.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "actors/pathfind/generate.h"
#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/maths.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"

namespace {

// Builds a path-finding area by flood fill in one byte map that the seven planes share, one bit
// per plane. generate_area brings the start point to grid height, then calls generate_map_plane
// per plane, which spreads from the start cell to the neighbours that test_cell accepts. Cells
// reported as holes go into a separate map, which widen_holes enlarges and then cuts out of that
// plane's bit. The bounds gathered by the fills then give the size of the final map, fold_planes
// turns each byte into a cell value, and all cell coordinates are shifted to the new corner.
constexpr float NO_HIT = 1e37f;
constexpr float GENERATED_SKIP = MAP_CELL_SIZE;
// Clearance for plane 0. With WALL_DIST_STEP, plane 6 ends at 0.5 + 6 * 0.25 = 2.0. The same value
// is the sphere radius in test_cell.
constexpr float BASE_WALL_DIST = 0.5f;
constexpr float WALL_DIST_STEP = 0.25f;
constexpr int32_t BASE_HOLE_DILATION = 4;
// The grid lies this high above the floor below the start point.
constexpr float GRID_HEIGHT = 0.5f;
// A floor further than this from the grid's ground distance is a hole.
constexpr float FLOOR_TOLERANCE = 0.2f;
// Less room than this above a cell is a hole too.
constexpr float MIN_HEADROOM = 0.5f;
// Face normals steeper than FLOOR_SLOPE (|y|) are floors and ceilings,
// flatter than WALL_SLOPE walls; between the two, slopes.
constexpr float FLOOR_SLOPE = 0.8f;
constexpr float WALL_SLOPE = 0.2f;
constexpr int PROGRESS_EVERY = 100;

// Cell test results.
enum class cell_kind { walkable, hole, blocked };

// A cell still to be visited, with the room the fill reached it through. A byte is enough for the
// room because generate_area refuses more than 8 rooms.
struct stack_entry {
    int16_t x;
    int16_t y;
    uint8_t room_index;
};

int32_t room_index_of(const mapman_area* area, const room* r)
{
    for (int32_t i = 0; i < area->num_rooms; ++i)
        if (area->rooms[i] == r)
            return i;
    return -1;
}

// The order of the tests decides the answer: a cell with both a bad floor and a wall beside it
// counts as a hole and is widened later, while a blocked cell just stops the fill there.
cell_kind test_cell(const vec3& q, float ground, float radius)
{
    const float down = line_of_sight(q, VEC3_DOWN);
    // With ground at 0.5, a floor 0.3 to 0.7 below q passes. A raised step fails this test just as
    // a drop does.
    if (down < ground - FLOOR_TOLERANCE || down > ground + FLOOR_TOLERANCE)
        return cell_kind::hole;
    if (line_of_sight(q, VEC3_UP) < MIN_HEADROOM)
        return cell_kind::hole;
    room* r = room_find(q);
    if (!r)
        return cell_kind::blocked;
    collision_shape sphere;
    shape_init_sphere(&sphere, q, radius);
    contact_list contacts{};
    phys_collide_room(&contacts, &sphere, r);
    // The flags must stand in the order of the room's links: low z, high z, high x, low x, high y,
    // low y. Out of order, the wrong linked room would be tested.
    const bool crosses[ROOM_SIDES] = {
        q.z - radius<r->box_min.z, q.z + radius> r->box_max.z,
        q.x + radius > r->box_max.x,
        q.x - radius<r->box_min.x, q.y + radius> r->box_max.y,
        q.y - radius < r->box_min.y,
    };
    // Near an opening the sphere reaches past the room's box, and the walls there belong to the
    // linked room, so its contacts are gathered as well.
    for (int side = 0; side < ROOM_SIDES; ++side)
        if (r->links[side] && crosses[side])
            phys_collide_room(&contacts, &sphere, room_link(r, side));
    for (int i = 0; i < contacts.count; ++i) {
        const contact& c = contacts.contacts[i];
        const float face_up = c.face_normal.y < 0 ? -c.face_normal.y : c.face_normal.y;
        // The two rays above have already judged floor and ceiling, so contacts with such faces do
        // not block the cell.
        if (face_up > FLOOR_SLOPE || c.normal.y > ground + FLOOR_TOLERANCE)
            continue;
        if (face_up < WALL_SLOPE)
            return cell_kind::blocked;
        // A slope blocks only if it is too near at grid height: the ray against the contact normal
        // has its y set to 0 and must run further than radius.
        const vec3 away{-c.normal.x / radius, 0, -c.normal.z / radius};
        if (!(line_of_sight(q, away) > radius))
            return cell_kind::blocked;
    }
    return cell_kind::walkable;
}

void widen_holes(map* walk, map* holes, int32_t plane, int32_t rounds)
{
    const uint8_t bit = uint8_t(1u << plane);
    map_owner grown_owner(alloc_map(holes->width, holes->height));
    map* grown = grown_owner.get();
    // Each round spreads a hole by one cell in all eight directions. The 4 rounds of plane 0 turn
    // a single hole cell into a 9 x 9 square, clipped at the map's edges.
    for (int32_t round = 0; round < rounds; ++round) {
        mapman_progress_text(0, 0, "dilating hole map: %i    ", int(round));
        for (int32_t y = 0; y < holes->height; ++y)
            for (int32_t x = 0; x < holes->width; ++x) {
                if (!(holes->rows[size_t(y)][x] & bit))
                    continue;
                for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, holes->height - 1); ++ny)
                    for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, holes->width - 1); ++nx)
                        grown->rows[size_t(ny)][nx] |= bit;
            }
        // Growth is merged after the scan. Written straight into holes, a new cell further along
        // the scan would spread again in the same round.
        for (size_t i = 0; i < holes->bytes.size(); ++i) {
            holes->bytes[i] |= grown->bytes[i] & bit;
            grown->bytes[i] = 0;
        }
    }
    // This can remove cells the fill had reached, even the start cell. The bounds in the area were
    // taken earlier and are not shrunk, so they may reach beyond the cells that remain.
    for (size_t i = 0; i < walk->bytes.size(); ++i)
        if (holes->bytes[i] & bit)
            walk->bytes[i] &= uint8_t(~bit);
    mapman_progress_clear();
}

template <typename T> void extend(T lo[2], T hi[2], T x, T y)
{
    lo[0] = std::min(lo[0], x);
    lo[1] = std::min(lo[1], y);
    hi[0] = std::max(hi[0], x);
    hi[1] = std::max(hi[1], y);
}

// Leaves y alone, since the fill runs at one height; generate_area sets the y bounds from the
// rooms' boxes.
void extend_point(vec3& lo, vec3& hi, const vec3& p)
{
    lo.x = std::min(lo.x, p.x);
    lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x);
    hi.z = std::max(hi.z, p.z);
}

// Shifts a cell by (-x0, -y0) with wrap-around, so that the "empty" bounds
// of a plane or room never reached stay defined.
void shift_cell(int32_t c[2], int32_t x0, int32_t y0)
{
    // Done unsigned because INT32_MAX minus a negative corner, say -5, would be signed overflow.
    c[0] = int32_t(uint32_t(c[0]) - uint32_t(x0));
    c[1] = int32_t(uint32_t(c[1]) - uint32_t(y0));
}

// The largest plane + 1 whose bit is set in a walk-map byte; 0 for none.
int fold_planes(uint8_t b)
{
    // Searching from the top lets the largest size win: bits 0 and 2 give 3. Smaller planes then
    // count as free there too, since pmap_cell_free asks for a value of at least m.
    for (int n = MAX_AREA_PLANES; n >= 1; --n)
        if (b & (1u << (n - 1)))
            return n;
    return 0;
}

}  // namespace

map* alloc_map(int32_t width, int32_t height)
{
    map* m;
    try {
        m = new map{width, height, {}, {}};
        m->bytes.assign(size_t(width) * size_t(height), 0);
        m->rows.resize(size_t(height));
    } catch (const std::bad_alloc&) {
        graceful_exit("alloc_map: Unable to alloc map!");
    }
    // The rows point into bytes, so bytes must not be resized after this.
    for (int32_t y = 0; y < height; ++y)
        m->rows[size_t(y)] = m->bytes.data() + size_t(y) * size_t(width);
    return m;
}

void free_map(map* m) { delete m; }

// The plane's bit must be clear throughout walk on entry, because a set bit means visited. The
// bits of other planes are left as they are.
void generate_map_plane(mapman_area* area, map* walk, int32_t plane)
{
    std::vector<stack_entry> stack;
    try {
        stack.reserve(STACK_SIZE);
    } catch (const std::bad_alloc&) {
        graceful_exit("generate_map_plane: Unable to alloc stack!");
    }
    room* origin_room = room_find(area->org_point);
    // With the start outside the area's rooms, this returns before the bounds are set. All planes
    // share the start point, so walk then stays zero and generate_area returns null without
    // reading them.
    const int32_t origin_index = origin_room ? room_index_of(area, origin_room) : -1;
    if (origin_index < 0)
        return;
    stack.push_back({int16_t(area->org_cell[0]), int16_t(area->org_cell[1]), uint8_t(origin_index)});

    const vec3 far{NO_HIT, NO_HIT, NO_HIT};
    const vec3 near{-NO_HIT, -NO_HIT, -NO_HIT};
    area->lo_point[plane] = far;
    area->hi_point[plane] = near;
    // Low above high marks a plane or room as not reached; generate_area looks for INT32_MAX in
    // lo_cell.
    area->lo_cell[plane][0] = area->lo_cell[plane][1] = INT32_MAX;
    area->hi_cell[plane][0] = area->hi_cell[plane][1] = INT32_MIN;
    for (int32_t r = 0; r < area->num_rooms; ++r) {
        area->room_lo_point[r][plane] = far;
        area->room_hi_point[r][plane] = near;
        area->room_lo_cell[r][plane][0] = area->room_lo_cell[r][plane][1] = INT32_MAX;
        area->room_hi_cell[r][plane][0] = area->room_hi_cell[r][plane][1] = INT32_MIN;
    }
    map_owner holes_owner(alloc_map(walk->width, walk->height));
    map* holes = holes_owner.get();

    const uint8_t bit = uint8_t(1u << plane);
    const float wall = area->wall_dist[plane];
    size_t deepest = stack.size();
    int pops = 0;
    while (!stack.empty()) {
        const stack_entry e = stack.back();
        stack.pop_back();
        if (++pops % PROGRESS_EVERY == 0) {
            mapman_progress_text(0, 0, "area: %s plane: %i stack: %5i    ", area->name, int(plane),
                                 int(deepest));
            deepest = 0;
        }
        const int32_t x = e.x, y = e.y;
        // The bit is set on popping, not on pushing, so a cell can wait on the stack more than
        // once. Such repeats count towards STACK_SIZE.
        walk->rows[size_t(y)][x] |= bit;
        vec3 p;
        map_cell_to_point(area, x, y, &p);
        room* current = area->rooms[e.room_index];
        extend_point(area->lo_point[plane], area->hi_point[plane], p);
        extend_point(area->room_lo_point[e.room_index][plane], area->room_hi_point[e.room_index][plane], p);
        extend(area->lo_cell[plane], area->hi_cell[plane], x, y);
        extend(area->room_lo_cell[e.room_index][plane], area->room_hi_cell[e.room_index][plane], x, y);

        struct neighbour {
            bool exists;
            int32_t x, y;
            vec3 direction;
            float step;
        };
        const neighbour around[4] = {
            {y > 0, x, y - 1, {0, 0, -1}, area->skip[2]},
            {y < walk->height - 1, x, y + 1, {0, 0, 1}, area->skip[2]},
            {x > 0, x - 1, y, {-1, 0, 0}, area->skip[0]},
            {x < walk->width - 1, x + 1, y, {1, 0, 0}, area->skip[0]},
        };
        for (const neighbour& n : around) {
            if (!n.exists || (walk->rows[size_t(n.y)][n.x] & bit))
                continue;
            // The clear way must cover the step and the wall distance beyond it: more than 0.65
            // for plane 0, 2.15 for plane 6.
            if (!(line_of_sight(p, n.direction) > n.step + wall))
                continue;
            // The neighbour's cell test (try_new_point).
            const vec3 q{p.x + n.direction.x * n.step, p.y, p.z + n.direction.z * n.step};
            switch (test_cell(q, area->ground_dist, wall)) {
            case cell_kind::walkable: {
                // A walkable point is still refused if it leads to no room or to one not in the
                // area's list, which keeps the fill inside the given rooms.
                room* next = room_step(current, q);
                int32_t index = e.room_index;
                if (!next)
                    break;
                if (next != current) {
                    index = room_index_of(area, next);
                    if (index < 0)
                        break;
                }
                stack.push_back({int16_t(n.x), int16_t(n.y), uint8_t(index)});
                if (stack.size() >= size_t(STACK_SIZE))
                    graceful_exit("try_new_point: Increase STACK_SIZE!");
                deepest = std::max(deepest, stack.size());
                break;
            }
            // Holes are applied after the fill, so widening does not limit where the fill can go.
            case cell_kind::hole: holes->rows[size_t(n.y)][n.x] |= bit; break;
            case cell_kind::blocked: break;
            }
        }
    }
    widen_holes(walk, holes, plane, area->hole_dilation[plane]);
}

mapman_area* generate_area(const char* name, const vec3* start, int32_t room_count, room** rooms)
{
    if (!mapman_valid_area_name(name))
        graceful_exitf("generate_area: Invalid area name '%s'!", escaped_text(name).c_str());
    if (room_count < 1 || room_count > MAX_ROOM_LIST_SIZE)
        graceful_exit("generate_area: Increase MAX_ROOM_LIST_SIZE!");
    std::unique_ptr<mapman_area, void (*)(mapman_area*)> owner(new (std::nothrow) mapman_area{},
                                                               mapman_area_free);
    mapman_area* area = owner.get();
    if (!area)
        graceful_exit("generate_area: Unable to alloc area!");
    std::strcpy(area->name, name);
    area->org_point = *start;
    // A start 2.0 above the floor moves down by 1.5, to 0.5. The distance is then measured again
    // from the new point, as test_cell compares its own rays with it.
    area->org_point.y -= line_of_sight(area->org_point, VEC3_DOWN) - GRID_HEIGHT;
    area->ground_dist = line_of_sight(area->org_point, VEC3_DOWN);
    area->skip[0] = GENERATED_SKIP;
    area->skip[1] = 0;
    area->skip[2] = GENERATED_SKIP;
    area->num_planes = MAX_AREA_PLANES;
    for (int32_t p = 0; p < MAX_AREA_PLANES; ++p) {
        area->wall_dist[p] = BASE_WALL_DIST + WALL_DIST_STEP * float(p);
        area->hole_dilation[p] = BASE_HOLE_DILATION + p;
    }
    area->org_cell[0] = area->org_cell[1] = WALK_MAP_ORIGIN;
    area->num_rooms = room_count;
    for (int32_t r = 0; r < room_count; ++r)
        area->rooms[r] = rooms[r];

    map_owner walk_owner(alloc_map(WALK_MAP_SIZE, WALK_MAP_SIZE));
    map* walk = walk_owner.get();
    mapman_progress_clear();
    for (int32_t p = 0; p < MAX_AREA_PLANES; ++p)
        generate_map_plane(area, walk, p);
    // Also true when widening has removed every cell that was reached. The owner frees the area on
    // this return.
    if (std::all_of(walk->bytes.begin(), walk->bytes.end(), [](uint8_t b) { return b == 0; }))
        return nullptr;

    // Each plane and room gets the height range of all rooms together, reached or not.
    float floor_y = rooms[0]->box_min.y, ceiling_y = rooms[0]->box_max.y;
    for (int32_t r = 1; r < room_count; ++r) {
        floor_y = std::min(floor_y, rooms[r]->box_min.y);
        ceiling_y = std::max(ceiling_y, rooms[r]->box_max.y);
    }
    for (int32_t p = 0; p < MAX_AREA_PLANES; ++p) {
        area->lo_point[p].y = floor_y;
        area->hi_point[p].y = ceiling_y;
        for (int32_t r = 0; r < room_count; ++r) {
            area->room_lo_point[r][p].y = floor_y;
            area->room_hi_point[r][p].y = ceiling_y;
        }
    }

    int32_t lo[2] = {INT32_MAX, INT32_MAX}, hi[2] = {INT32_MIN, INT32_MIN};
    for (int32_t p = 0; p < MAX_AREA_PLANES; ++p) {
        // An unreached plane would put its INT32_MAX into hi and spoil the map's size.
        if (area->lo_cell[p][0] == INT32_MAX)
            continue;
        extend(lo, hi, area->lo_cell[p][0], area->lo_cell[p][1]);
        extend(lo, hi, area->hi_cell[p][0], area->hi_cell[p][1]);
    }
    // Cells 200 to 300 give a corner of 190, an end of 310 and a side of 121.
    const int32_t x0 = lo[0] - PMAP_MARGIN, y0 = lo[1] - PMAP_MARGIN;
    const int32_t x1 = hi[0] + PMAP_MARGIN, y1 = hi[1] + PMAP_MARGIN;
    area->map = alloc_pmap(x1 - x0 + 1, y1 - y0 + 1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            // The margin sticks out of the walk map when the fill came within 10 cells of its
            // edge; those cells become 0.
            const bool inside = x >= 0 && y >= 0 && x < walk->width && y < walk->height;
            const uint8_t b = inside ? walk->rows[size_t(y)][x] : 0;
            pmap_set_cell(area->map, x - x0, y - y0, fold_planes(b));
        }

    // Moves by the same corner as the cells, so org_cell still matches org_point: with a corner of
    // 190, 256 becomes 66.
    shift_cell(area->org_cell, x0, y0);
    for (int32_t p = 0; p < MAX_AREA_PLANES; ++p) {
        shift_cell(area->lo_cell[p], x0, y0);
        shift_cell(area->hi_cell[p], x0, y0);
        for (int32_t r = 0; r < room_count; ++r) {
            shift_cell(area->room_lo_cell[r][p], x0, y0);
            shift_cell(area->room_hi_cell[r][p], x0, y0);
        }
    }
    return owner.release();
}
