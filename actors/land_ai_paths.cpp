// Where a land creature and the hero stand on the path-finding areas, how
// the creature walks a path of cells, plans its way to the hero, and
// decides to turn on the spot.
#include "actors/land_ai.h"

#include <cmath>

#include "core/random.h"
#include "core/maths.h"
#include "world/physics/physics.h"

namespace {

// Keeps track of the path-finding area and cell of the creature and the hero, and turns them into
// paths that the creature follows point by point. The locate functions look a position up again
// only after a real move, and the planners rely on the cells they leave in the controller. A plan
// fills path, path_count, path_index and target together; landai_path_advance then moves the
// target along, and landai_path_offline_test plans anew when the creature strays.
// landai_turn_check reads the resulting leg to decide on a turn.
constexpr float MOVE2 = 0.005625f;  // lookups repeat after a move of 0.075

// The area, cell and raw cell of a body whose floor lies down below it.
mapman_area* locate(const landai_controller* c, const vec3& position, float down, mapman_area* preferred,
                    int32_t cell[2], int32_t raw_cell[2])
{
    vec3 point = position;
    vec3 margins{2, 2.0f, 2};
    // With a floor found, the search starts 0.5 above it and has a narrow height margin, so a body
    // high in the air is placed by the floor below it: height 3 with the floor 2 down searches at
    // 1.5.
    if (down < 1e36f) {
        point.y = position.y - down + 0.5f;
        margins.y = 0.4f;
    }
    return mapman_find_area(&point, &margins, c->p.area_plane, cell, preferred, 1, nullptr, raw_cell);
}

void set_target(landai_controller* c, const vec3& target)
{
    c->target = target;
    c->target_set = 1;
}

}  // namespace

int landai_areas_loaded() { return mapman_areas_loaded(); }

vec3 landai_cell_point(mapman_area* area, const int cell[2])
{
    vec3 out;
    map_cell_to_point(area, cell[0], cell[1], &out);
    return out;
}

vec3 landai_path_point(const landai_controller* c, int index)
{
    const path_point& pt = c->path[index];
    const int cell[2] = {pt.x, pt.y};
    // The cells belong to the area the path was planned in, which may no longer be the one the
    // creature stands in.
    return landai_cell_point(c->path_area ? c->path_area : c->area, cell);
}

float landai_free_distance(landai_controller* c, const int reference[2], float heading, float dist)
{
    // No area counts as no room at all.
    if (!c->area)
        return 0;
    return map_free_distance(c->area, c->p.area_plane, c->cell, reference, heading, dist);
}

void landai_map_locate(landai_controller* c)
{
    // At most one lookup until map_done is cleared again. The flag is set even if the creature has
    // hardly moved; area, cell and near_wall then keep their last values.
    if (c->map_done)
        return;
    c->map_done = 1;
    const vec3& position = c->phys->position;
    if (landai_dist2(position, c->area_anchor) <= MOVE2)
        return;
    c->area_anchor = position;
    c->area = locate(c, position, c->floor_dist, c->area, c->cell, c->raw_cell);
    c->near_wall =
        c->area ? map_blocked_near(c->area, c->p.area_plane, c->cell, c->p.very_near_cell_count) : 0;
}

void landai_hero_locate(landai_controller* c)
{
    if (c->hero_map_done)
        return;
    c->hero_map_done = 1;
    const vec3& position = landai_hero()->position;
    if (landai_dist2(position, c->hero_anchor2) <= MOVE2)
        return;
    c->hero_anchor2 = position;
    // The hero's floor is found by a line of sight straight down, and his last area is passed as
    // the preferred one.
    c->hero_area =
        locate(c, position, line_of_sight(position, VEC3_DOWN), c->hero_area, c->hero_cell, c->hero_raw_cell);
}

// Cheap tests come first, so the lookups run only for a hero who stands on the right level and, in
// guard mode, near enough to the home point, not to the creature.
int landai_hero_reachable(landai_controller* c)
{
    if (!c->hero_on_ground || !c->hero_level)
        return 0;
    if (c->p.guard_mode && landai_dist2(c->home, landai_hero()->position) > c->p.max_attack_dist)
        return 0;
    landai_map_locate(c);
    landai_hero_locate(c);
    // The first test is needed because two missing areas would compare as equal.
    return c->area && c->hero_area == c->area;
}

void landai_pick_destination(landai_controller* c)
{
    c->dest_area = c->area;
    // Up to four draws for a cell more than 48 away in squared cells: 7 straight across (49) will
    // do, 6 by 3 (45) will not. The last draw is kept even if it is near.
    for (int i = 0; i < 4; ++i) {
        map_random_free_cell(c->area, c->p.area_plane, c->dest_cell);
        const int dx = c->dest_cell[0] - c->cell[0];
        const int dy = c->dest_cell[1] - c->cell[1];
        if (dx * dx + dy * dy > 48)
            break;
    }
}

// Mean leg length in cells: (0,0), (3,4), (3,5) give (5 + 1) / 2 = 3. Fewer than two points have
// no leg and give 0.
float landai_path_average(const landai_controller* c)
{
    if (c->path_count < 2)
        return 0;
    float sum = 0;
    for (int i = 1; i < c->path_count; ++i) {
        const float dx = c->path[i].x - c->path[i - 1].x;
        const float dy = c->path[i].y - c->path[i - 1].y;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum / static_cast<float>(c->path_count - 1);
}

void landai_path_drop(landai_controller* c)
{
    c->path_area = nullptr;
    c->path_count = 0;
}

int landai_path_start(landai_controller* c, const int goal[2])
{
    int32_t count = 0;
    // map_find_path returns 0 when it succeeds.
    if (!c->area || map_find_path(c->area, c->p.area_plane, c->cell[0], c->cell[1], goal[0], goal[1], c->path,
                                  LANDAI_PATH_MAX, &count, 1) != 0)
        return 0;
    c->path_count = count;
    c->path_area = c->area;
    c->goal_cell[0] = goal[0];
    c->goal_cell[1] = goal[1];
    c->path_index = 1;
    set_target(c, landai_path_point(c, 1));
    c->leg_dist2 = landai_dist2(c->phys->position, c->target);
    // A far-off anchor makes the next landai_path_offline_test see a move and do its check.
    c->path_anchor = {LANDAI_FAR, LANDAI_FAR, LANDAI_FAR};
    return 1;
}

// Returns 1 only if a new path to the same goal was made. The check waits for a move of 0.075 and
// measures the distance to the leg between the last point and the target, so it starts with the
// second leg.
int landai_path_offline_test(landai_controller* c)
{
    const vec3& position = c->phys->position;
    if (c->path_count <= 0 || c->path_area != c->area || landai_dist2(position, c->path_anchor) < MOVE2)
        return 0;
    c->path_anchor = position;
    if (c->path_index <= 1 || landai_segment_dist2(landai_path_point(c, c->path_index - 1), c->target,
                                                   position) < c->p.max_dist_from_line)
        return 0;
    int32_t count = 0;
    if (map_find_path(c->area, c->p.area_plane, c->cell[0], c->cell[1], c->goal_cell[0], c->goal_cell[1],
                      c->path, LANDAI_PATH_MAX, &count, 1) != 0)
        return 0;
    c->path_count = count;
    c->path_index = 1;
    set_target(c, landai_path_point(c, 1));
    return 1;
}

// Returns 1 at the last point. A point counts as reached when very near, or when within
// arrival_dist2 and getting farther away again: with an arrival_dist2 of 0.09, going from 0.04 to
// 0.05 means it was passed.
int landai_path_advance(landai_controller* c)
{
    const vec3& position = c->phys->position;
    const float D = landai_dist2(position, c->target);
    if (D > c->p.dist_to_target_threshold && (D > c->p.arrival_dist2 || D <= c->leg_dist2)) {
        c->leg_dist2 = D;
        return 0;
    }
    if (c->path_index >= c->path_count - 1)
        return 1;
    c->path_index += 1;
    set_target(c, landai_path_point(c, c->path_index));
    c->leg_dist2 = landai_dist2(position, c->target);
    return 0;
}

// Looks first for a free cell on a ring around the hero, then for the hero's own cell; if both
// fail, the creature lurks for a while.
void landai_plan_attack_path(landai_controller* c)
{
    const landai_params& pr = c->p;
    c->attack_path = 1;
    c->path_count = 0;
    landai_hero_locate(c);
    bool found = false;
    if (c->area && c->hero_area == c->area) {
        mapman_area* area = c->area;
        const float R = c->own_radius + c->hero_radius;
        int32_t count = 0;
        if (pr.indirect_targeting) {
            // Blocks the hero's surroundings so that paths lead around him. The ring lies 0.3
            // farther out than this disc, so its cells are not covered by it.
            map_mark_disc(area->map, c->hero_cell[0], c->hero_cell[1], R - 0.15f, 1);
            for (int i = 0; i < 10 && !found; ++i) {
                float h;
                // The heading that worked last time is tried once, then random ones.
                if (c->escape_heading >= 0) {
                    h = c->escape_heading;
                    c->escape_heading = -1;
                } else {
                    h = TWO_PI * landai_random();
                }
                // There are 6.666667 cells to a unit, and floor with 0.5 added rounds to the
                // nearest. With R 0.75 the ring is 6 cells out, so a heading of a quarter turn
                // gives the cell 6 along the first axis.
                const int cand[2] = {static_cast<int>(std::floor((R + 0.15f) * 6.666667f * std::sin(h) +
                                                                 c->hero_cell[0] + 0.5f)),
                                     static_cast<int>(std::floor((R + 0.15f) * 6.666667f * std::cos(h) +
                                                                 c->hero_cell[1] + 0.5f))};
                if (!pmap_inside(area->map, cand[0], cand[1]) ||
                    !pmap_cell_free(area->map, cand[0], cand[1], pr.area_plane))
                    continue;
                if (map_find_path(area, pr.area_plane, c->cell[0], c->cell[1], cand[0], cand[1], c->path,
                                  LANDAI_PATH_MAX, &count, 1) != 0)
                    continue;
                found = true;
                c->goal_point = landai_cell_point(area, cand);
                c->goal_cell[0] = cand[0];
                c->goal_cell[1] = cand[1];
                c->escape_heading = h;
            }
            // Has to undo the marking on every way out of the loop, and before the search below,
            // whose goal is the hero's cell inside the disc.
            map_mark_disc(area->map, c->hero_cell[0], c->hero_cell[1], R - 0.15f, 0);
        }
        if (!found) {
            c->goal_point = landai_hero()->position;
            c->goal_cell[0] = c->hero_cell[0];
            c->goal_cell[1] = c->hero_cell[1];
            found = map_find_path(area, pr.area_plane, c->cell[0], c->cell[1], c->goal_cell[0],
                                  c->goal_cell[1], c->path, LANDAI_PATH_MAX, &count, 1) == 0;
        }
        if (found) {
            c->path_count = count;
            c->path_index = 1;
            c->path_area = c->hero_area;
            // Set to 1 at the top and cleared only here, so it stays set after a failed plan.
            c->attack_path = 0;
            set_target(c, landai_path_point(c, 1));
            c->leg_dist2 = landai_dist2(c->phys->position, c->target);
            c->path_anchor = c->los_anchor = {LANDAI_FAR, LANDAI_FAR, LANDAI_FAR};
            c->path_average = landai_path_average(c);
        }
    }
    if (!found) {
        c->lurk_timer = 0.5f + 0.5f * landai_random();
        c->state = ENTER_LURKING;
    }
}

// Tries the instant turn first, then the animated one. A drop ahead needs a gap of only 50 degrees
// and does not wait for the timer.
int landai_turn_check(landai_controller* c, float dt)
{
    const landai_params& pr = c->p;
    c->iturn_timer = c->iturn_timer > dt ? c->iturn_timer - dt : 0;
    const float gap = c->yaw_gap;
    const float D50 = 0.872665f;
    const bool ready = c->iturn_timer == 0;
    const float R = c->own_radius + c->hero_radius;
    if (pr.instant_turning && gap <= pr.iturn_max_yaw) {
        // 30 degrees are enough with a wall near and the way ahead short, otherwise 50.
        const float wide = c->forward_dist <= pr.forward_dist_threshold && c->near_wall ? 0.523599f : D50;
        if ((c->drop_ahead && gap >= D50) || (ready && c->leg_dist2 >= 0.0064f && gap >= wide))
            return landai_go(c, ENTER_ITURN);
    }
    // Both sides are required, since the turn may go either way.
    if (!has_messages(c->anims[ANIM_TURN_LEFT]) || !has_messages(c->anims[ANIM_TURN_RIGHT]))
        return 0;
    const bool far_from_hero = c->dist_to_vurda >= R + 1;
    const float near_limit = c->near_wall ? 30 * DEGREE : 1.308997f;
    const float leg = c->own_radius + 1;
    // Besides the drop, two cases away from the hero: the way ahead is short and the gap is at
    // least 30 degrees near a wall or 75 in the open, or a new path starts with a long leg at
    // least 100 degrees off.
    if ((c->drop_ahead && gap >= D50) ||
        (ready && c->forward_dist <= pr.forward_dist_threshold && !c->direct && far_from_hero &&
         gap >= near_limit) ||
        (ready && gap >= 1.745329f && c->leg_dist2 >= leg * leg && c->path_index == 1 && !c->direct &&
         far_from_hero))
        return landai_go(c, ENTER_TURN);
    return 0;
}
