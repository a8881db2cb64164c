// The fish: schooling, depth keeping, wall and surface avoidance, and the
// stalk and attack runs of deadly fish.
#include "actors/fish.h"

#include <cmath>
#include <cstring>

#include "actors/brains.h"
#include "actors/creature_turn.h"
#include "actors/player.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/maths.h"
#include "world/actions/object_id.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"
#include "world/physics/phys_object.h"
#include "world/zones/zone.h"
#include "world/zones/zone_expr.h"

namespace {

// Steers fish with a state machine. Wander, stalk and attack are the lasting states; avoiding a
// wall, returning to the bounds and diving interrupt them and then give way to resume_state. Each
// tick sense sets the flags, next_state picks a state from them, that state's function chooses
// target, timers and speed, and swim turns these into an orientation and an impulse. fish_list
// holds the created fish, so that a wandering one can find a leader in its room.
fish* fish_list[MAX_FISH_LIST_SIZE];
// Only the first fish_count entries of the list are valid.
int fish_count = 0;

float wrap_angle(float a) { return fmod_positive(a, TWO_PI); }

void set_target_depth(fish* f)
{
    // The level counts tenths of the box height: with lo.y = -5, hi.y = 0 and level 3 the depth is
    // -3.5.
    f->target_depth = f->lo.y + (f->hi.y - f->lo.y) * static_cast<float>(f->depth_level) * 0.1f;
}

void pick_depth(fish* f)
{
    float r = brain_random();
    // Rounding gives levels 0 to 10. The two end levels are half as likely as the others, since
    // level 0 needs r below 0.05.
    f->depth_level = static_cast<int32_t>(std::floor(r * 10.0f + 0.5f));
    set_target_depth(f);
}

void random_target(fish* f)
{
    float rx = brain_random();
    float ry = brain_random();
    float rz = brain_random();
    f->target = {f->lo.x + rx * (f->hi.x - f->lo.x), f->lo.y + ry * (f->hi.y - f->lo.y),
                 f->lo.z + rz * (f->hi.z - f->lo.z)};
    f->target_chosen = 1;
}

bool near_target(const fish* f, float threshold)
{
    // The threshold is a squared distance: 1.5 means about 1.22 units.
    return vlength_sq(vsub(f->body->position, f->target)) < threshold;
}

void face_target(fish* f, float spread_degrees)
{
    const orient_frame* o = f->body->orient;
    vec3 d = vsub(f->target, f->body->position);
    d.y = 0;
    // Height is dropped so that only the heading counts. The result is absolute: the current yaw
    // plus the turn still needed.
    f->target_yaw = o->yaw.value + orient_yaw_to(o, d);
    if (spread_degrees != 0) {
        float r = brain_random();
        // r = 0 gives -spread and r = 1 gives +spread. A spread of 0 skips the draw altogether.
        f->target_yaw += (-spread_degrees + 2.0f * spread_degrees * r) * DEGREE;
    }
}

void depth_force(const fish* f, controller_output* out, float height, float gain)
{
    float dy = height - f->body->position.y;
    // Within about 0.32 units of the height no force is applied, so the fish does not jitter
    // around it. Beyond that the force is constant, and multiplying by mass makes gain an
    // acceleration.
    if (dy * dy > 0.1f)
        out->force.y = (dy > 0 ? gain : -gain) * f->body->mass;
}

void swim(fish* f, controller_output* out, float dt, bool shortest)
{
    phys_object* body = f->body;
    orient_frame* o = body->orient;
    f->target_yaw = wrap_angle(f->target_yaw);
    if (f->turning) {
        // The step is capped by the remaining difference to avoid overshooting: 300 degrees a
        // second at dt = 0.02 allows 6 degrees a tick.
        float step = std::fmin(f->turn_rate * DEGREE * dt, std::fabs(f->yaw - f->target_yaw));
        // From 350 to 10 degrees the shortest turn is +20, while the plain difference is -340 and
        // sends the fish the long way round.
        float direction = shortest ? shortest_turn(f->yaw, f->target_yaw) : f->target_yaw - f->yaw;
        f->yaw += direction >= 0 ? step : -step;
        f->yaw = wrap_angle(f->yaw);
    }
    o->pitch.value = std::sin(f->pitch_phase) * 8.0f * DEGREE;
    // The wobble is added to the orientation and not to f->yaw, so it swings around the heading
    // without accumulating.
    o->yaw.value = f->yaw + std::sin(f->yaw_phase) * 20.0f * DEGREE;
    if (f->speed_control) {
        float step = f->acceleration * dt;
        // The speed approaches its target by at most acceleration * dt and stops exactly there;
        // 6.0 at dt = 0.02 gives 0.12 a tick.
        if (f->speed < f->target_speed)
            f->speed = std::fmin(f->speed + step, f->target_speed);
        else
            f->speed = std::fmax(f->speed - step, f->target_speed);
    }
    vec3 forward;
    // Read after the new yaw is written, so the thrust follows the wobbling body.
    orient_get_axes(nullptr, &forward, nullptr, o, 0);
    // Mass times the velocity error brings the horizontal velocity to the wanted one in a single
    // step. Height is left out because depth_force controls it.
    vec3 impulse = vscale(vsub(vscale(forward, f->speed), body->velocity), body->mass);
    impulse.y = 0;
    out->impulse = impulse;
}

void timers_down(fish* f, float dt, bool leader_pause)
{
    count_down(&f->burst_timer, dt);
    // The old value is kept to catch the tick in which the turn ends; that is when the pause
    // starts. count_down stops at exactly 0, which makes the comparisons with 0 here and in the
    // callers reliable.
    float turn_before = f->turn_timer;
    count_down(&f->turn_timer, dt);
    count_down(&f->pause_timer, dt);
    if (turn_before > 0 && f->turn_timer == 0) {
        if (leader_pause) {
            float r = brain_random();
            f->pause_timer = 0.1f + 0.1f * r;
        } else {
            f->pause_timer = 0.1f;
        }
    }
}

// A leader's turns and bursts (also the stalker's).
void leader_turns(fish* f, float dt)
{
    if (f->turn_timer == 0 && f->pause_timer == 0) {
        float r = brain_random();
        // While neither turning nor pausing, the fish starts a turn about once every four seconds;
        // the chance at dt = 0.02 is 0.005. A burst can begin only together with a turn.
        if (r < 0.25f * dt) {
            face_target(f, 30.0f);
            float rt = brain_random();
            f->turn_timer = 0.2f + 0.2f * rt;
            if (f->burst_timer == 0) {
                float rb = brain_random();
                if (rb < 0.5f * dt) {
                    float rl = brain_random();
                    f->burst_timer = 0.3f + 0.15f * rl;
                }
            }
        }
    }
    // Between turns the yaw is held, so the fish swims straight on even though target_yaw may
    // differ.
    f->turning = f->turn_timer > 0;
}

fish* leader_in_room(const fish* f)
{
    for (int i = 0; i < fish_count; ++i) {
        fish* other = fish_list[i];
        // A fish that has not ticked yet has no body to follow.
        if (other != f && other->leader && other->body && other->body->room == f->body->room)
            return other;
    }
    return nullptr;
}

void wander(fish* f, controller_output* out, float dt, bool entered)
{
    if (entered) {
        f->burst_timer = f->turn_timer = f->pause_timer = 0;
        // Clearing the flag makes a leader pick a fresh target below.
        f->target_chosen = 0;
    }
    timers_down(f, dt, f->leader != 0);
    if (f->leader) {
        if (!f->target_chosen || near_target(f, 1.5f))
            random_target(f);
    } else {
        fish* leader = leader_in_room(f);
        // A room without a leader gets this fish at once. Otherwise a follower takes over about
        // once in ten seconds.
        bool take_over = leader == nullptr;
        if (!take_over) {
            float r = brain_random();
            take_over = r < 0.1f * dt;
        }
        if (take_over) {
            if (leader) {
                // The old leader is demoted in the same step so that the room does not keep both,
                // and its timers are cleared so that it follows without a leftover pause.
                leader->leader = 0;
                leader->pause_timer = 0;
                leader->turn_timer = 0;
            }
            random_target(f);
            f->leader = 1;
            f->pause_timer = 0;
            f->turn_timer = 0;
        } else {
            float rx = brain_random();
            float rz = brain_random();
            // The target is drawn anew every tick, up to one unit from the leader in x and z. Its
            // height has no effect here, as depth_force uses target_depth.
            f->target = leader->body->position;
            f->target.x += -1.0f + 2.0f * rx;
            f->target.z += -1.0f + 2.0f * rz;
        }
    }
    bool follower = !f->leader;
    if (f->leader) {
        leader_turns(f, dt);
    } else {
        float r = brain_random();
        // Followers re-aim about 0.4 times a second, so their heading lags behind the moving
        // target.
        if (r < 0.4f * dt)
            face_target(f, 8.0f);
        if (f->burst_timer == 0) {
            float rb = brain_random();
            if (rb < 0.3f * dt) {
                float rl = brain_random();
                f->burst_timer = 0.3f + 0.3f * rl;
            }
        }
        f->turning = 1;
    }
    f->speed_control = 1;
    f->target_speed = f->burst_timer > 0 ? 7.0f : 1.3f;
    depth_force(f, out, f->target_depth, 0.3f);
    // Followers turn the short way; a leader uses the plain difference.
    swim(f, out, dt, follower);
}

void stalk(fish* f, controller_output* out, float dt, bool entered)
{
    if (entered) {
        f->burst_timer = f->turn_timer = f->pause_timer = 0;
        f->target_chosen = 0;
    }
    timers_down(f, dt, true);
    if (!f->target_chosen || near_target(f, 1.5f)) {
        const phys_object* player = world_player_phys();
        // Up to eight tries look for a point more than about 1.4 units from the player. If all
        // fail, the last one is kept.
        for (int i = 0; i < 8; ++i) {
            random_target(f);
            if (!player || vlength_sq(vsub(f->target, player->position)) > 2.0f)
                break;
        }
    }
    leader_turns(f, dt);
    f->speed_control = 1;
    f->target_speed = f->burst_timer > 0 ? 7.0f : 1.3f;
    depth_force(f, out, f->target_depth, 0.3f);
    swim(f, out, dt, false);
}

void avoid_wall(fish* f, controller_output* out, float dt, bool entered)
{
    // With speed control off the speed stays at 0.2. No depth force is applied in this state.
    f->speed_control = 0;
    f->speed = 0.2f;
    f->turning = 1;
    // The target is chosen once on entry, while face_target below corrects the heading every tick.
    if (entered)
        random_target(f);
    face_target(f, 0);
    swim(f, out, dt, true);
}

void back_to_bounds(fish* f, controller_output* out, float dt, bool entered)
{
    // On reaching a target while still out of bounds, the fish takes another random point in the
    // box.
    if (entered || near_target(f, 2.5f))
        random_target(f);
    face_target(f, 0);
    f->turning = 1;
    f->speed_control = 1;
    f->target_speed = 1.3f;
    depth_force(f, out, f->target_depth, 0.1f);
    swim(f, out, dt, true);
}

void dive(fish* f, controller_output* out, float dt, bool entered)
{
    // The speed is set directly and speed control is off below, so there is no ramp up or down.
    f->speed = f->touching_wall ? 0.2f : 1.3f;
    if (entered)
        f->turn_timer = 0;
    count_down(&f->turn_timer, dt);
    if (f->turn_timer == 0) {
        float rt = brain_random();
        // A new random heading is drawn every 0.5 to 0.7 seconds; clearing the timer on entry
        // forces the first one immediately.
        f->turn_timer = 0.5f + 0.2f * rt;
        float rh = brain_random();
        f->target_yaw = rh * 359.99f * DEGREE;
    }
    f->speed_control = 0;
    f->turning = 1;
    // Pushes towards a height just below the top of the box, with a much stronger gain than the
    // other states use.
    depth_force(f, out, f->hi.y - 0.2f, 5.0f);
    swim(f, out, dt, false);
}

void attack_player(fish* f, controller_output* out, float dt, bool entered, bool resumed)
{
    // resumed is set when the transition table starts an attack, but not when an interrupted one
    // continues. An old wall hit is thus forgotten for a new attack.
    if (resumed)
        f->hit_in_attack = 0;
    if (entered) {
        f->burst_timer = f->turn_timer = 0;
        f->target_chosen = 0;
        // After a wall hit during the attack, the fish comes back with a close pass; otherwise it
        // starts with the far target.
        f->close_pass = f->hit_in_attack;
        f->hit_in_attack = 0;
    }
    count_down(&f->burst_timer, dt);
    count_down(&f->turn_timer, dt);
    const phys_object* player = world_player_phys();
    if (f->turn_timer == 0 && player && player->orient) {
        // The target is renewed every 0.15 to 0.2 seconds so that it keeps up with a moving
        // player.
        float r = brain_random();
        f->turn_timer = 0.15f + 0.05f * r;
        // Reaching the target swaps between a point 0.2 and one 3.0 units along the player's
        // facing, so the fish alternates between closing in and swinging out.
        if (f->target_chosen && near_target(f, f->close_pass ? 0.2f : 0.5f))
            f->close_pass = !f->close_pass;
        vec3 forward;
        orient_get_axes(nullptr, &forward, nullptr, player->orient, 1);
        f->target = vadd(player->position, vscale(forward, f->close_pass ? 0.2f : 3.0f));
        // The depth is kept half a unit under the surface first and above the floor second, so the
        // floor wins if the two conflict.
        f->target.y = std::fmin(f->target.y, f->water_level - 0.5f);
        f->target.y = std::fmax(f->target.y, f->lo.y);
        f->target_chosen = 1;
        face_target(f, 0);
    }
    if (f->burst_timer == 0) {
        float r = brain_random();
        if (r < 0.3f * dt) {
            float rl = brain_random();
            f->burst_timer = 0.3f + 0.15f * rl;
        }
    }
    f->turning = 1;
    f->speed_control = 1;
    f->target_speed = f->burst_timer > 0 ? 7.0f : 2.6f;
    depth_force(f, out, f->target.y, 2.0f);
    swim(f, out, dt, true);
}

void first_tick(fish* f, phys_object* body)
{
    // The zone is looked up here and not at creation, where only its ID is stored.
    Grab_Bounds_from_Zone(f->bounds_zone, &f->lo, &f->hi);
    f->body = body;
    // WATER_LEVEL is an offset from the top of the box and becomes a world height here: -0.5 with
    // hi.y = 10 gives 9.5. Running this twice would add the top twice.
    f->water_level += f->hi.y;
    float rx = brain_random();
    float rz = brain_random();
    // The body is moved to a random place in the box, whatever position it was given.
    body->position.x = f->lo.x + rx * (f->hi.x - f->lo.x);
    body->position.z = f->lo.z + rz * (f->hi.z - f->lo.z);
    f->state = f->resume_state = FISH_WANDER;
    f->turning = 0;
    f->yaw = f->target_yaw = 0;
    f->turn_rate = 300.0f;
    f->speed_control = 0;
    f->speed = f->target_speed = 1.3f;
    f->acceleration = 6.0f;
    f->pitch_phase = f->yaw_phase = 0;
    f->burst_timer = f->turn_timer = f->pause_timer = 0;
    f->target_chosen = 0;
    pick_depth(f);
    body->position.y = f->target_depth;
    f->state_time = 0;
    // Each fish starts as a follower; the first to wander in a room without a leader becomes one.
    f->leader = 0;
    f->first_tick = 0;
}

void sense(fish* f)
{
    const phys_object* body = f->body;
    const phys_object* player = world_player_phys();
    int mode = player_motion_mode();
    f->player_in_water = player && player_room() == body->room && (mode == 2 || mode == 3);
    f->touching_wall = 0;
    // A face normal with |y| below 0.5 belongs to a surface steeper than 60 degrees, so floors and
    // ceilings do not count as walls.
    for (int i = 0; i < body->contacts.count; ++i)
        if (std::fabs(body->contacts.contacts[i].face_normal.y) < 0.5f)
            f->touching_wall = 1;
    const vec3& p = body->position;
    // Only x and z are checked; height is handled by the surface test, which triggers from 0.3
    // units below the water level.
    f->out_of_bounds = p.x < f->lo.x || p.x > f->hi.x || p.z < f->lo.z || p.z > f->hi.z;
    f->above_surface = p.y > f->water_level - 0.3f;
}

// The next state by the transition table; -1 for "return", the state
// itself for no change.
int next_state(fish* f)
{
    // Within a state the order of the tests is their priority, with a wall contact first.
    switch (f->state) {
    case FISH_WANDER:
        if (f->touching_wall)
            return FISH_AVOID_WALL;
        if (f->player_in_water && f->is_deadly) {
            // The wait restarts when a wandering fish begins to stalk, but not when an interrupted
            // stalk continues.
            f->attack_wait = 0;
            return FISH_STALK;
        }
        if (f->out_of_bounds)
            return FISH_BACK_TO_BOUNDS;
        if (f->above_surface)
            return FISH_DIVE;
        break;
    case FISH_STALK:
        if (f->touching_wall)
            return FISH_AVOID_WALL;
        if (f->out_of_bounds)
            return FISH_BACK_TO_BOUNDS;
        if (f->above_surface)
            return FISH_DIVE;
        if (!f->player_in_water)
            return FISH_WANDER;
        if (f->attack_wait >= 6.0f)
            return FISH_ATTACK;
        break;
    case FISH_AVOID_WALL:
        // The minimum time keeps the fish turning away for a moment after contact ends, so it does
        // not flip between states at the wall.
        if (!f->touching_wall && f->state_time > 0.5f)
            return -1;
        break;
    case FISH_BACK_TO_BOUNDS:
        if (!f->out_of_bounds)
            return -1;
        break;
    case FISH_DIVE:
        if (!f->above_surface && f->state_time > 0.75f)
            return -1;
        break;
    case FISH_ATTACK:
        if (f->touching_wall) {
            // Remembered across the interruption, so that attack_player can choose a close pass on
            // return.
            f->hit_in_attack = 1;
            return FISH_AVOID_WALL;
        }
        if (f->above_surface)
            return FISH_DIVE;
        if (!f->player_in_water)
            return FISH_WANDER;
        break;
    default: break;
    }
    return f->state;
}

void fishai_destroy(controller* self)
{
    auto* f = reinterpret_cast<fish*>(self);
    for (int i = 0; i < fish_count; ++i) {
        if (fish_list[i] == f) {
            // Closes the gap and keeps the order of the rest. The ranges overlap, hence memmove;
            // for the last entry the length is 0. The record itself is left for the controller's
            // owner to free.
            std::memmove(&fish_list[i], &fish_list[i + 1],
                         sizeof(fish*) * static_cast<size_t>(fish_count - i - 1));
            --fish_count;
            return;
        }
    }
}

struct zone_search {
    const zone_object* zone;
};

void note_zone(object_base* object, void* data)
{
    // Other kinds of object may carry the same ID, so the operations table is checked before the
    // cast. With several matching zones the last one visited is kept.
    if (object->ops == &zone_ops)
        static_cast<zone_search*>(data)->zone = reinterpret_cast<const zone_object*>(object);
}

}  // namespace

void Grab_Bounds_from_Zone(const char* zone_id, vec3* lo, vec3* hi)
{
    zone_search search{nullptr};
    objects_with_id(zone_id, note_zone, &search);
    if (!search.zone)
        graceful_exit("Grab_Bounds_from_Zone: Bogus identifier!\n");
    // The casts below depend on these checks: the expression must be a plain zone, and that zone
    // must be a box.
    const zone_expression* e = zone_current(search.zone);
    if (!e || e->type != ZE_ZONE)
        graceful_exit("Grab_Bounds_from_Zone: zone_expression->type != ZE_ZONE!\n");
    const auto* leaf = reinterpret_cast<const zone_expression_zone*>(e);
    if (leaf->base.type != ZONE_BOX)
        graceful_exit("Grab_Bounds_from_Zone: zone_expression_zone->base.type != ZONE_BOX\n");
    zone_box_bounds(&leaf->world, lo, hi);
}

controller* fishai_create(oat_scope* scope)
{
    // Checked before allocating, because the list has a fixed size and the new fish is appended
    // without a further test.
    if (fish_count == MAX_FISH_LIST_SIZE)
        graceful_exit("Increase MAX_FISH_LIST_SIZE in FISHAI!");
    auto* f = static_cast<fish*>(mem_calloc(1, sizeof(fish)));
    f->base.destroy = fishai_destroy;
    f->base.tick = fishai_tick;
    object_id_from_value(f->bounds_zone, oat_need_value(scope, "BOUNDS"));
    f->water_level = oat_get_real(scope, "WATER_LEVEL", 0);
    f->is_deadly = oat_get_bool(scope, "IS_DEADLY", 0);
    f->first_tick = 1;
    fish_list[fish_count++] = f;
    return &f->base;
}

void fishai_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* f = reinterpret_cast<fish*>(self);
    *out = controller_output{};
    // Cleared every tick, since depth is kept by depth_force and gravity would pull against it.
    body->flags &= ~GRAVITY_AFFECTED;
    if (!body->orient)
        return;
    if (f->first_tick)
        first_tick(f, body);
    sense(f);
    float rd = brain_random();
    // Picks a new depth about once every ten seconds, whatever the state.
    if (rd < 0.1f * dt)
        pick_depth(f);
    f->state_time += dt;
    // Counts by resume_state and not by state, so time spent avoiding a wall or diving during a
    // stalk also brings the attack nearer.
    if (f->resume_state == FISH_STALK)
        f->attack_wait += dt;

    bool entered = false;
    bool resumed = false;
    int next = next_state(f);
    if (next == -1) {
        // When an interruption ends, another one may already be due: a fish that has left the wall
        // but is out of bounds goes to the bounds state first. With none pending it returns to
        // resume_state, and resumed stays false.
        if (f->touching_wall)
            f->state = FISH_AVOID_WALL;
        else if (f->out_of_bounds)
            f->state = FISH_BACK_TO_BOUNDS;
        else if (f->above_surface)
            f->state = FISH_DIVE;
        else
            f->state = f->resume_state;
        f->state_time = 0;
        entered = true;
    } else if (next != f->state) {
        f->state = next;
        // Only the lasting states are remembered, so one interruption following another still
        // leads back to what the fish was doing before.
        if (next == FISH_WANDER || next == FISH_STALK || next == FISH_ATTACK) {
            f->resume_state = next;
            resumed = true;
        }
        f->state_time = 0;
        entered = true;
    }

    switch (f->state) {
    case FISH_WANDER: wander(f, out, dt, entered); break;
    case FISH_STALK: stalk(f, out, dt, entered); break;
    case FISH_AVOID_WALL: avoid_wall(f, out, dt, entered); break;
    case FISH_BACK_TO_BOUNDS: back_to_bounds(f, out, dt, entered); break;
    case FISH_DIVE: dive(f, out, dt, entered); break;
    case FISH_ATTACK: attack_player(f, out, dt, entered, resumed); break;
    default: break;
    }

    float ry = brain_random();
    // The phases advance after the state has run, so swim uses the previous tick's values. At 40
    // to 45 degrees a second a yaw swing takes 8 to 9 seconds; the pitch swing is faster, about
    // 5.4 to 6.
    f->yaw_phase = wrap_angle(f->yaw_phase + (40.0f + ry * 5.0f) * DEGREE * dt);
    float rp = brain_random();
    f->pitch_phase = wrap_angle(f->pitch_phase + (60.0f + rp * 7.0f) * DEGREE * dt);
}

// Forgets the fish without freeing them. A later destroy then finds no entry and changes nothing.
void fishai_reset() { fish_count = 0; }

int fishai_count() { return fish_count; }

// The index is not checked; it must be from 0 to fishai_count() - 1.
fish* fishai_at(int index) { return fish_list[index]; }
