// The land AI's tick: it senses the hero and the surroundings, counts its
// timers down, keeps a running bite alive and runs the state machine
// until a state stays.
#include "actors/land_ai.h"

#include <cmath>

#include "actors/attack.h"
#include "core/exit.h"
#include "core/random.h"
#include "core/maths.h"
#include "graphics/raster/raster_interface.h"
#include "world/actions/object_id.h"
#include "world/bodies/orient.h"
#include "world/camera.h"
#include "world/game_hooks.h"
#include "world/objects/object.h"
#include "world/physics/physics.h"
#include "world/physics/surfaces.h"

// The handler is looked up with state >> 1, so each entry serves a pair of state numbers, an even
// one and the odd one after it: 2 and 3 both reach entry 1, RETRAIN. The rows must therefore stay
// in the order of the state numbers.
const landai_state_info landai_state_table[LANDAI_STATE_COUNT] = {
    {lurking_state, "LURKING"}, {retrain_state, "RETRAIN"}, {falling_state, "FALLING"},
    {attack_state, "ATTACK "},  {punch_state, "PUNCH  "},   {pchest_state, "PCHEST "},
    {look_state, "LOOK   "},    {jumping_state, "JUMPING"}, {hit_state, "HIT    "},
    {die_state, "DIE    "},     {guard_state, "GUARD  "},   {iturn_state, "ITURN  "},
    {turn_state, "TURN   "},    {sleep_state, "SLEEP  "},   {wake_up_state, "WAKE UP"},
    {animtst_state, "ANIMTST"}, {leap_state, "LEAP   "},    {wturn_state, "WTURN  "},
    {cleap_state, "CLEAP  "},   {wforwd_state, "WFORWD "},  {escape_state, "ESCAPE "},
    {dodge_state, "DODGE  "},   {cbite_state, "CBITE  "},   {retreat_state, "RETREAT"},
    {pound_state, "POUND  "},   {mboss_state, "MBOSS  "},
};

float landai_random() { return static_cast<float>(crt_rand()) / static_cast<float>(CRT_RAND_MAX); }

phys_object* landai_hero() { return world_player_phys(); }

namespace {

void timer_count_down(float& timer, float dt)
{
    timer -= dt;
    // Stopping at exactly 0 matters because the states compare timers with == 0 and != 0. With
    // 0.01 left and a step of 0.02 the result is 0, not -0.01.
    if (timer < 0)
        timer = 0;
}

// A harmful floor kills the creature at once.
bool on_harmful_floor(landai_controller* c, phys_object* p)
{
    for (int i = 0; i < p->contacts.count; ++i) {
        const surface_type* s = p->contacts.contacts[i].surface;
        if (!s || s->health <= 0)
            continue;
        // Both numbers of the DIE pair count as dying already. Without this test a creature lying
        // on the harmful floor would be put back to ENTER_DIE on every step and its death would
        // not progress.
        if (c->state == ENTER_DIE || c->state == (ENTER_DIE ^ 1))
            return false;
        c->state = ENTER_DIE;
        landai_stop_anim(c);
        c->chosen_punch = -1;
        c->speed = 0;
        c->stuck_time = 0;
        c->hero_on_ground = 1;
        // Starting below zero lengthens the grace period of sense_ground: a hero in the air now
        // needs 0.55 s instead of 0.45 s before hero_on_ground drops.
        c->hero_air_time = -0.1f;
        return true;
    }
    return false;
}

// Keeps stuck_time, the time spent within 0.15 of the last anchor, and renews the probes only when
// the creature has moved or turned enough for them to be out of date.
void probe_stuck_and_ahead(landai_controller* c, phys_object* p, float dt)
{
    // Squared distance: 0.0225 is 0.15 * 0.15. landai_start puts the anchor at LANDAI_FAR, so that
    // the first step lands here and fills floor_dist and the forward probe.
    if (landai_dist2(p->position, c->stuck_anchor) >= 0.0225f) {
        c->stuck_anchor = p->position;
        c->stuck_time = 0;
        // The floor distance has to be measured before the forward probe, which compares the floor
        // ahead with it.
        c->floor_dist = line_of_sight(p->position, VEC3_DOWN);
        landai_forward_probe(c, p);
        return;
    }
    c->stuck_time += dt;
    float gap, sign;
    landai_angle_gap(c->yaw, c->probe_yaw, &gap, &sign);
    // A creature turning on the spot stays near its anchor, so its heading is checked separately:
    // 0.122173 radians is 7 degrees since the last probe.
    if (gap >= 0.122173f)
        landai_forward_probe(c, p);
}

// Turns raw ground and height readings into steady flags. Gaining a flag is immediate, losing it
// takes time, so a short hop or a bump does not make the states change their minds.
void sense_ground(landai_controller* c, phys_object* p, const phys_object* hero, float dt)
{
    if (phys_on_ground(hero)) {
        c->hero_on_ground = 1;
        c->hero_air_time = 0;
    } else {
        c->hero_air_time += dt;
        if (c->hero_air_time >= 0.45f) {
            c->hero_on_ground = 0;
            // Any value from 0.45 up keeps the flag at 0, so the clock is pinned here instead of
            // growing until the hero lands.
            c->hero_air_time = 1.0f;
        }
    }
    // Compares the lowest points of the two bodies, centre minus radius, so a large creature and a
    // small hero on the same floor give a difference near 0.
    float feet = (hero->position.y - hero->radius) - (p->position.y - p->radius);
    if (std::fabs(feet) < 1.5f) {
        c->hero_level = 1;
        c->hero_level_time = 0;
    } else {
        c->hero_level_time += dt;
        // The hero has to stay off this level for 4 s in a row. One step back within 1.5 restarts
        // the count.
        if (c->hero_level_time >= 4.0f) {
            c->hero_level = 0;
            c->hero_level_time = 0;
        }
    }
    if (phys_on_ground(p)) {
        c->on_ground = 1;
        c->air_time = 0;
    } else {
        c->air_time += dt;
        if (c->air_time >= 0.25f) {
            c->on_ground = 0;
            c->air_time = 0.25f;
        }
    }
}

// Refreshes what the states know about the hero and about walls. It must run once per step, as the
// timers and the distance trend are advanced by dt here.
void sense_hero(landai_controller* c, phys_object* p, const phys_object* hero, float dt)
{
    vec3 d = vsub(hero->position, p->position);
    c->dist_to_vurda = vec3_length(d);
    // Below 0.0001 the difference is kept as it is, which avoids a division by zero when the two
    // centres coincide. dir_to_hero is then not a unit vector.
    c->dir_to_hero = c->dist_to_vurda >= 0.0001f ? vscale(d, 1.0f / c->dist_to_vurda) : d;

    c->touching_hero = 0;
    for (int i = 0; i < p->touched_count; ++i)
        if (p->touched[i] && object_id_equal(p->touched[i]->id, "PLAYER"))
            c->touching_hero = 1;
    c->touch_time = c->touching_hero ? c->touch_time + dt : 0;

    int wall = 0;
    for (int i = 0; i < p->contacts.count; ++i)
        if (std::fabs(p->contacts.contacts[i].normal.y) < 0.5f)
            wall = 1;
    // against_wall follows the raw reading only after it has held for 0.2 s. Any flip restarts the
    // wait, so flickering contacts leave the old answer in place.
    if (wall != c->wall_now) {
        c->wall_now = wall;
        c->wall_time = 0.2f;
    } else {
        c->wall_time -= dt;
        if (c->wall_time <= 0) {
            c->against_wall = c->wall_now;
            c->wall_time = 0.2f;
        }
    }

    // The flag outlasts the camera's jump flag and is cleared only once that flag is down and the
    // hero stands on the ground again.
    if (camera_follow_state.jump_timer_flag)
        c->hero_jumped = 1;
    else if (c->hero_jumped && phys_on_ground(hero))
        c->hero_jumped = 0;

    float change = c->dist_to_vurda - c->last_dist;
    // 1 means the distance grows, -1 that it shrinks, 0 that it holds. As with the wall,
    // stable_trend takes the value over only after it has lasted 1.2 s.
    int trend = std::fabs(change) < 0.0001f ? 0 : change > 0 ? 1 : -1;
    if (trend != c->dist_trend) {
        c->dist_trend = trend;
        c->trend_time = 1.2f;
    } else {
        c->trend_time -= dt;
        if (c->trend_time <= 0) {
            c->stable_trend = c->dist_trend;
            c->trend_time = 1.2f;
        }
    }
    c->last_dist = c->dist_to_vurda;

    // 1.69 is 1.3 squared. Between the two tests lies a middle case, a hero who is fast but still
    // near the anchor, where hero_moving keeps its last value.
    if (landai_dist2(hero->position, c->hero_anchor) >= 1.69f) {
        c->hero_moving = 1;
        c->hero_anchor = hero->position;
    } else if (vlength_sq(hero->velocity) <= 0.8f) {
        c->hero_moving = 0;
    }
}

void count_timers(landai_controller* c, float dt)
{
    timer_count_down(c->lurk_timer, dt);
    timer_count_down(c->punch_delay_timer, dt);
    timer_count_down(c->hit_timer, dt);
    timer_count_down(c->evade_timer, dt);
    timer_count_down(c->dodge_timer, dt);
    timer_count_down(c->random_dodge_timer, dt);
    timer_count_down(c->retreat_timer, dt);
    timer_count_down(c->jump_timer, dt);
    timer_count_down(c->pound_timer, dt);
    timer_count_down(c->scared_timer, dt);
    timer_count_down(c->hesitant_timer, dt);
    timer_count_down(c->cbite_timer, dt);
    // The outer test makes the expiry a single event: it is raised on the step that brings the
    // timer to 0, and a timer already at 0 raises nothing.
    if (c->boss_timer > 0) {
        timer_count_down(c->boss_timer, dt);
        if (c->boss_timer == 0)
            c->boss_timer_expired = 1;
    }
    // Hits are counted in windows of 3 s that run on regardless of when a hit lands, so two hits
    // close together can fall into different windows.
    c->hit_clock += dt;
    if (c->hit_clock >= 3.0f) {
        c->recent_hits = 0;
        c->hit_clock = 0;
    }
}

}  // namespace

void landai_forward_probe(landai_controller* c, phys_object* p)
{
    // Remembered so that probe_stuck_and_ahead can tell how far the creature has turned since this
    // probe.
    c->probe_yaw = p->orient ? p->orient->yaw.value : c->yaw;
    vec3 f{0, 0, -1};
    if (p->orient)
        orient_get_axes(nullptr, &f, nullptr, p->orient, 0);
    c->forward_dist = line_of_sight(p->position, f);
    float ahead = c->own_radius + 0.7f;
    // With a wall this close the point tested below would lie inside or behind it, so no drop is
    // reported.
    if (c->forward_dist < ahead) {
        c->drop_ahead = 0;
        return;
    }
    vec3 point = vadd(p->position, vscale(f, ahead));
    // With a radius of 0.5 and a floor 0.5 below the centre, the ray starts 1.2 ahead and a floor
    // 0.525 or more below it counts as a drop.
    c->drop_ahead = line_of_sight(point, VEC3_DOWN) >= c->floor_dist + 0.025f;
}

// Prepares the creature on its first step. Several parameters are changed in place, by adding
// radii or squaring, so a second run on the same record would distort them.
void landai_start(landai_controller* c, phys_object* p)
{
    const phys_object* hero = landai_hero();
    c->not_started = 0;
    c->phys = p;
    c->yaw = c->target_yaw = p->orient ? p->orient->yaw.value : 0;
    c->speed = 0;
    c->gait_request = GAIT_NOTHING;
    c->last_mode = -1;
    c->area = nullptr;
    c->cell[0] = c->cell[1] = 0;
    c->raw_cell[0] = c->raw_cell[1] = 0;
    c->near_wall = 0;
    c->lurk_timer = 0;
    c->hero_on_ground = c->on_ground = 1;
    c->hero_air_time = c->air_time = 0;
    c->punch_delay_timer = 0;
    c->look_timer = 5 + 5 * static_cast<float>(crt_rand()) / CRT_RAND_MAX;
    c->dist_trend = c->stable_trend = 0;
    c->trend_time = 0;
    c->last_dist = 0;
    c->hero_anchor = hero->position;
    c->hero_moving = 0;
    c->hit_pending = 0;
    c->last_frame = -1;
    c->recent_hits = 0;
    c->hit_clock = 0;

    landai_params& pr = c->p;
    c->own_radius = p->radius;
    c->hero_radius = hero->radius;
    const float R = c->own_radius + c->hero_radius;
    // These distances are configured as gaps between the bodies, while the states measure from
    // centre to centre. A gap of 1 with radii of 0.5 and 0.4 becomes 1.9.
    for (float* v : {&pr.init_punch_dist, &pr.turn_in_place_dist, &pr.stun_turn_in_place_dist,
                     &pr.attack_yaw_velocity_dist, &pr.jump_dist_lo, &pr.jump_dist_hi,
                     &pr.pound_chest_dist_init, &pr.walk_to_run_moving_towards, &pr.walk_to_run_moving_away,
                     &pr.walk_to_run_vurda_still, &pr.run_to_walk_moving_towards, &pr.run_to_walk_moving_away,
                     &pr.run_to_walk_vurda_still, &pr.direct_attack_dist})
        *v += R;
    for (int i = 0; i < c->punch_count; ++i)
        c->punches[i].init_dist += R;
    pr.min_run_forward_dist += c->own_radius;
    pr.forward_dist_threshold += c->own_radius;
    // The test keeps 0 at 0 instead of turning it into R. Other values are widened and then
    // squared: 4 with R = 1 becomes 25.
    pr.max_attack_dist = pr.max_attack_dist > 0 ? pr.max_attack_dist + R : 0;
    pr.max_attack_dist *= pr.max_attack_dist;

    c->area_anchor = c->stuck_anchor = c->hero_anchor2 = {LANDAI_FAR, LANDAI_FAR, LANDAI_FAR};
    c->gait_kind = ANIM_NONE;
    c->gait_request = GAIT_NOTHING;
    c->active_attack = nullptr;
    c->wake_up_request = 0;

    if (pr.anim_test) {
        c->state = ENTER_ANIMTST;
    } else if (pr.start_asleep) {
        c->state = ENTER_SLEEP;
    } else {
        c->home = p->position;
        c->floor_dist = line_of_sight(p->position, VEC3_DOWN);
        landai_map_locate(c);
        c->home_area = c->area;
        c->home_cell[0] = c->cell[0];
        c->home_cell[1] = c->cell[1];
        // Guarding needs a cell to return to and an animation to play. Missing either, the mode is
        // switched off before the first state is chosen below.
        if (!c->home_area || !has_messages(c->anims[ANIM_GUARD]))
            pr.guard_mode = 0;
        c->home_yaw = c->yaw;
        c->state = pr.guard_mode ? ENTER_GUARD : pr.mboss_mode ? ENTER_MBOSS : ENTER_LURKING;
    }

    c->against_wall = c->wall_now = 0;
    c->wall_time = 0;
    c->path_count = c->path_index = 0;
    c->path_area = nullptr;
    c->stuck_time = 0;
    // Stored squared, to be compared with squared distances: a radius of 0.5 and a minimum of 0.1
    // give 0.36.
    pr.arrival_dist2 = (c->own_radius + pr.min_dist_to_target) * (c->own_radius + pr.min_dist_to_target);
    pr.dist_to_target_threshold *= pr.dist_to_target_threshold;
    c->target = {0, 0, 0};
    c->hit_timer = 0;
    c->bites_done = c->bites_wanted = 0;
    c->bite_timer = c->bite_time = c->bite_rearm = 0;
    c->escape_heading = -1;
    for (float* v :
         {&pr.bite_max_dist, &pr.leap_dist_lo, &pr.leap_dist_hi, &pr.leap_hit_dist, &pr.run_punch_init_dist})
        *v += R;
    pr.leap_forward_dist += c->own_radius;
    if (pr.wall_radius == 0)
        pr.wall_radius = 1.4f * c->own_radius;
    pr.scared_retreat_dist += R;
}

int landai_run(landai_controller* c, controller_output* out, phys_object* p, float dt)
{
    const phys_object* hero = landai_hero();
    // Without path-finding areas, or before there is a hero, the creature
    // stands where it is.
    if (!landai_areas_loaded() || !hero)
        return 0;
    if (on_harmful_floor(c, p))
        return 0;
    // The tick can run several times within one drawn frame. new_frame is set on the first of them
    // only, which keeps the map from being drawn repeatedly.
    const int frame = static_cast<int>(raster.frame_counter);
    c->new_frame = frame != c->last_frame;
    if (c->new_frame)
        c->last_frame = frame;
    *out = controller_output{};
    c->map_done = c->hero_map_done = 0;
    c->target_set = 0;
    // Must come before the sensing calls, which rely on the anchors, radii and clocks set there.
    if (c->not_started)
        landai_start(c, p);

    probe_stuck_and_ahead(c, p, dt);
    sense_ground(c, p, hero, dt);
    sense_hero(c, p, hero, dt);
    if (c->p.draw_map && c->new_frame)
        landai_draw_map(c);
    count_timers(c, dt);
    landai_bite_update(c, dt);

    // A handler returns nonzero when it has changed the state, and the new state then runs in the
    // same step. The limit ends the program if states keep handing over to each other without one
    // of them staying.
    for (int calls = 0;; ++calls) {
        if (calls == LANDAI_MAX_STATE_CHANGES)
            graceful_exitf("landai: too many state changes! cur state: %i", c->state);
        int result = landai_state_table[c->state >> 1].handler(c, out, p, dt);
        if (result == 0)
            return 0;
    }
}

// Has the signature of a controller's tick. The cast requires the controller to be the first
// member of landai_controller.
void landai_update(controller* self, controller_output* out, phys_object* body, float dt)
{
    landai_run(reinterpret_cast<landai_controller*>(self), out, body, dt);
}
