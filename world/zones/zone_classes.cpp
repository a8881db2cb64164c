// The zone classes: what each kind of zone does when something enters,
// stays in, leaves or stays out of it.
#include "world/zones/zone_classes.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"
#include "graphics/render/render_state.h"
#include "graphics/video/vidsys.h"
#include "platform/common/common_state.h"
#include "world/level_state.h"
#include "world/actions/action.h"
#include "world/actions/object_id.h"
#include "world/bodies/orient.h"
#include "world/camera.h"
#include "world/classes/class_sounds.h"
#include "world/sound/sound_def.h"
#include "world/game_hooks.h"
#include "world/sound/sound_table.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/objects/placement.h"
#include "world/physics/phys_object.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "core/maths.h"
#include "world/world.h"
#include "world/zones/force_field.h"
#include "world/zones/zone.h"
#include "world/zones/zone_expr.h"
#include "world/objects/object_naming.h"

namespace {

// The motion modes the water asks the player for.
constexpr int MOTION_SUBMERGED_MODE = 2;
constexpr int MOTION_WATER_SURFACE_MODE = 3;
// Longest movie name a FLIC_ZONE keeps.
constexpr int FLIC_NAME_MAX = 19;
// The fade is 5 steps of 3 seconds, and 5 * 3 = 15 matches POWER_TIME, so the step that ends the
// power-up falls due just as its time is up. Change the three constants together.
constexpr float POWER_TIME = 15.0f;
constexpr int POWER_FADE_STEPS = 5;
constexpr float POWER_FADE_STEP_TIME = 3.0f;
constexpr float UNDERWATER_DRAG = 180.0f;
// A multiple of the body's own gravity force. A gravity force of -10 is answered with +14, which
// leaves a net lift of 4 where gravity acts as well.
constexpr float BUOYANCY_LIFT = 1.4f;
constexpr float PLAYPEN_PULL_SPEED = 2.0f;
constexpr float SLOW_VIEW_TURN_RATE = 0.6f * PI;
// The share of the remaining turn made on each call. With a steady heading, four calls leave
// 0.75^4, about 32 percent, of the first angle.
constexpr float FACE_MOTION_SHARE = 0.25f;

// The null test comes first so that a missing body does not match a missing player when both
// pointers are null.
bool is_player(const phys_object* phys) { return phys && phys == world_player_phys(); }

// The cast works because each class struct here holds its zone_object as the first member. A new
// zone struct must keep that order.
template <typename T> T* as(zone_object* zone) { return reinterpret_cast<T*>(zone); }

// Allocates the whole class struct through zone_create, which is given the full size. The creators
// rely on the part behind the zone_object starting as zeros: flag_zone_create never sets reached,
// and linkmask_zone_create ors bits into link_mask.
template <typename T> T* make(const object_placement* placement, oat_scope* scope)
{
    return reinterpret_cast<T*>(zone_create(sizeof(T), placement, scope));
}

void set_hue(float red, float green, float blue) { zone_set_hue(red, green, blue); }

// FLAG_ZONE: a checkpoint that also switches objects on and off.
struct flag_zone {
    zone_object zone;
    char enable_id[OBJECT_ID_LEN];
    char disable_id[OBJECT_ID_LEN];
    // Set when the player takes this checkpoint and cleared when another one is taken, so at most
    // the latest flag has it set.
    int reached;
    vec3 position;  // POSITION through the placement
    // An angle in radians; checkpoint wraps it by TWO_PI before use.
    float direction;
};

// Borrowed pointer to the checkpoint in force, or null. checkpoint writes through it, so it must
// be cleared before the zone it names is freed.
flag_zone* reached_flag_zone = nullptr;

void enable_one(object_base* object, void* enabled)
{
    object_set_enabled(object, *static_cast<int*>(enabled));
}

// Passes the address of its own parameter as the callback's data, so enable_one has to run before
// objects_with_id returns.
void switch_objects(const char* id, int enabled) { objects_with_id(id, enable_one, &enabled); }

// Runs on both entry and exit. It stores the respawn place in level_state, undoes the switches of
// the previous flag and then applies its own.
void checkpoint(zone_object* zone, phys_object* phys, object_base*)
{
    auto* flag = as<flag_zone>(zone);
    // Without the reached test, walking through the same flag would first undo its own switches as
    // the previous flag and then redo them.
    if (!is_player(phys) || flag->reached)
        return;
    level_record* level = &level_state;
    // The position already has the placement applied at creation; the zone's current transform is
    // applied on top. The room lookup below needs this result, so it must come second.
    mat34_transform_point(level->checkpoint_position, flag->position, zone_transform(zone));
    level->checkpoint_room = room_find(level->checkpoint_position);
    // fmod keeps the sign of the angle: 7.0 becomes about 0.717, while -1.0 stays -1.0.
    level->checkpoint_rotation = {0.0f, std::fmod(flag->direction, TWO_PI), 0.0f};
    // The old flag is undone before the new one is applied, so the new flag wins where both name
    // the same id. If both enable one object, it is switched off here and on again below.
    if (flag_zone* previous = reached_flag_zone) {
        switch_objects(previous->disable_id, 1);
        switch_objects(previous->enable_id, 0);
        previous->reached = 0;
    }
    switch_objects(flag->enable_id, 1);
    switch_objects(flag->disable_id, 0);
    reached_flag_zone = flag;
    flag->reached = 1;
}

void flag_zone_free(object_base* self)
{
    // Drops the shared pointer while the zone still exists; otherwise the next checkpoint would
    // read ids from freed memory.
    if (reinterpret_cast<flag_zone*>(self) == reached_flag_zone)
        reached_flag_zone = nullptr;
    zone_free(self);
}

void read_id(char* id, oat_scope* scope, const char* key)
{
    oat_value* value = oat_need_value(scope, key);
    object_id_from_value(id, value);
}

// WEAPON_ZONE.
void weapon_on(zone_object*, phys_object* phys, object_base*)
{
    if (!is_player(phys))
        return;
    level_values& live = level_state.live;
    // This callback is used on entry and while inside, so it runs repeatedly. The timer is set
    // only when the mode changes, or each call would start it over.
    if (live.weapon_mode != 3) {
        live.weapon_mode = 3;
        live.weapon_timer = 0.001f;
    }
}

void weapon_off(zone_object*, phys_object* phys, object_base*)
{
    if (!is_player(phys))
        return;
    level_values& live = level_state.live;
    // Resets the mode without looking at its current value, so a mode set by something else while
    // the player was inside is dropped too.
    live.weapon_mode = 0;
    live.weapon_timer = 0.001f;
}

// POWER_ZONE: a power-up that lasts POWER_TIME seconds; another one can
// start only once it has run out. The last step of the tint's fade ends it.
struct power_zone {
    zone_object zone;
    // Owned copy of the attribute, released in power_zone_free.
    char* flic;  // "NULL": none
    int sound;
};

// Completion callback of the last hue event. Clearing power_time is what lets power_up accept a
// new power-up.
void power_time_over(queued_event*) { level_state.live.power_time = 0.0f; }

void power_up(zone_object* zone, phys_object* phys, object_base*)
{
    auto* power = as<power_zone>(zone);
    level_values& live = level_state.live;
    // A running power-up blocks a second one, which also keeps two sets of fade events from
    // overlapping in the queue.
    if (!is_player(phys) || live.power_time > 0.0f)
        return;
    live.power_time = POWER_TIME;
    if (std::strcmp(power->flic, "NULL") != 0)
        world_game.cutscene_play(power->flic);
    sound_play(power->sound);
    set_hue(0.8f, 0.8f, 0.0f);
    // Queues the whole fade at once, from the yellow set above back to neutral. The steps fall due
    // at 3, 6, 9, 12 and 15 seconds; red and green go 0.84, 0.88 up to 1.0 and blue goes 0.2, 0.4
    // up to 1.0. Only the last event carries the callback that ends the power-up.
    for (int i = 1; i <= POWER_FADE_STEPS; ++i) {
        queued_event* e = event_alloc();
        e->type = EVENT_PALETTE_HUE;
        e->due = POWER_FADE_STEP_TIME * static_cast<float>(i);
        e->elapsed = 0.0f;
        e->params.hue[0] = e->params.hue[1] = 0.8f + 0.04f * static_cast<float>(i);
        e->params.hue[2] = 0.2f * static_cast<float>(i);
        if (i == POWER_FADE_STEPS)
            e->done = power_time_over;
    }
}

void power_zone_free(object_base* self)
{
    // The name is a separate allocation, so it has to be released while the zone that points to it
    // is still there.
    mem_free(reinterpret_cast<power_zone*>(self)->flic);
    zone_free(self);
}

// FLIC_ZONE: a movie for the player's death.
struct flic_zone {
    zone_object zone;
    // Stored inside the zone, terminator included. level_state.death_movie_request may point
    // straight at this buffer.
    char flic[FLIC_NAME_MAX + 1];
    // Chooses which callback acts: when 0, deadly_movie kills on entry; otherwise death_movie only
    // names the movie while the player is inside.
    int death_play;
};

void deadly_movie(zone_object* zone, phys_object* phys, object_base*)
{
    auto* flic = as<flic_zone>(zone);
    // A movie already playing blocks this, so the player is not killed by a zone entered during
    // playback.
    if (!is_player(phys) || platform_common.movie_playing || flic->death_play)
        return;
    level_state.live.health = 0.0f;
    // Hands out a pointer into this zone, not a copy. flic_zone_free withdraws it.
    level_state.death_movie_request = flic->flic;
}

// Leaves health alone. It renews the request on each call while the player is inside, so a death
// from another cause there finds this movie requested.
void death_movie(zone_object* zone, phys_object* phys, object_base*)
{
    auto* flic = as<flic_zone>(zone);
    if (is_player(phys) && flic->death_play)
        level_state.death_movie_request = flic->flic;
}

void flic_zone_free(object_base* self)
{
    auto* flic = reinterpret_cast<flic_zone*>(self);
    // Compares addresses, not text, so a request made by another zone with the same movie name is
    // left standing.
    if (level_state.death_movie_request == flic->flic)
        level_state.death_movie_request = nullptr;
    zone_free(self);
}

// DEATH_ZONE: the player dies the level's death (the frame step sees the
// health at 0); any other activator is told to die.
void activator_dies(zone_object*, phys_object* phys, object_base* object)
{
    if (is_player(phys))
        level_state.live.health = 0.0f;
    else
        object_die(object);
}

// SOUND_ZONE.
struct sound_zone {
    zone_object zone;
    int sound;
};

void music_change(zone_object* zone, phys_object* phys, object_base*)
{
    if (is_player(phys))
        sound_music_request(as<sound_zone>(zone)->sound);
}

// LINKMASK_ZONE: hides links of the camera's room and draws extra rooms
// with it while the player is inside.
struct linkmask_zone {
    zone_object zone;
    // One bit per room side; bit n stands for the side whose letter is ROOM_SIDE_LETTERS[n].
    int link_mask;
    list_node* kludge_links;  // owned; the camera's room borrows it
};

void link_mask(zone_object* zone, phys_object* phys, object_base*)
{
    auto* mask = as<linkmask_zone>(zone);
    if (!is_player(phys) || !world.camera_room)
        return;
    // The mask is ored in, so overlapping zones add up their hidden links. The extra room list is
    // overwritten instead, so the zone that runs last decides it.
    world.camera_room->frame_link_mask |= mask->link_mask;
    world.camera_room->frame_kludge_links = mask->kludge_links;
}

void linkmask_zone_free(object_base* self)
{
    auto* mask = reinterpret_cast<linkmask_zone*>(self);
    // Every room is searched because the camera may have moved on since the list was lent out.
    // This must precede the free below, or a room would keep a dangling list. For a zone without a
    // list both sides are null and nothing changes.
    for (room* r = world.room_list; r; r = r->next)
        if (r->frame_kludge_links == mask->kludge_links)
            r->frame_kludge_links = nullptr;
    room_kludge_list_free(&mask->kludge_links);
    zone_free(self);
}

// Water.
void request_player_mode(const phys_object* phys, int mode)
{
    // A player on a rope keeps the current mode. is_player also rules out null before rope is
    // read.
    if (is_player(phys) && !phys->rope)
        world_game.player_request_mode(mode);
}

void add_drag(phys_object* phys)
{
    // Added to the force accumulator rather than applied to the velocity, so it combines with the
    // other forces on the body.
    vec3 drag;
    drag_force(&drag, phys, {0, 0, 0}, 0.0f, UNDERWATER_DRAG);
    phys->force_accum = vadd(phys->force_accum, drag);
}

void underwater(zone_object*, phys_object* phys, object_base*) { zone_underwater(phys); }

void water_surface(zone_object*, phys_object* phys, object_base*) { zone_water_surface(phys); }

void buoyancy(zone_object*, phys_object* phys, object_base*)
{
    if (!is_player(phys))
        return;
    vec3 gravity;
    phys_gravity_force(&gravity, phys);
    // Scales the body's own gravity force, so the net lift keeps the same proportion for any body.
    phys->force_accum = vadd(phys->force_accum, vscale(gravity, -BUOYANCY_LIFT));
}

// COLOR_ZONE.
void tint(zone_object*, phys_object* phys, object_base*)
{
    if (is_player(phys))
        set_hue(0.8f, 0.8f, 1.0f);
}

// Sets neutral white rather than restoring an earlier hue. The hue is shared with POWER_ZONE, so
// whichever writes last shows.
void untint(zone_object*, phys_object* phys, object_base*)
{
    if (is_player(phys))
        set_hue(1.0f, 1.0f, 1.0f);
}

// FORCE_ZONE.
struct force_zone {
    zone_object zone;
    force_field* field;
};

void push(zone_object* zone, phys_object* phys, object_base*)
{
    // force_field_eval fills two vectors; only the first is used, as the force on the body.
    vec3 out[2];
    force_field_eval(as<force_zone>(zone)->field, out, phys, zone_transform(zone));
    phys->force_accum = vadd(phys->force_accum, out[0]);
}

void force_zone_free(object_base* self)
{
    auto* force = reinterpret_cast<force_zone*>(self);
    // The field is owned by the zone and is released before the zone itself.
    force_field_free(force->field);
    force->field = nullptr;
    zone_free(self);
}

// ACTION_ZONE.
struct action_zone {
    zone_object zone;
    action_list* enter_actions;
    action_list* exit_actions;
};

// Unlike most callbacks here, this has no player test: whatever object the zone reports on entry
// fires the list.
void fire_enter(zone_object* zone, phys_object*, object_base*)
{
    action_list_fire(as<action_zone>(zone)->enter_actions);
}

void fire_exit(zone_object* zone, phys_object*, object_base*)
{
    action_list_fire(as<action_zone>(zone)->exit_actions);
}

void action_zone_free(object_base* self)
{
    auto* actions = reinterpret_cast<action_zone*>(self);
    // Both lists were created for this zone in action_zone_create, so they are released here,
    // ahead of the zone.
    action_list_free(actions->enter_actions);
    action_list_free(actions->exit_actions);
    actions->enter_actions = actions->exit_actions = nullptr;
    zone_free(self);
}

// PLAYPEN_ZONE: what leaves is pulled back towards the zone.
void pull_back(zone_object* zone, phys_object* phys, object_base*)
{
    vec3 r;
    zone_expr_ref_point(zone_current(zone), &r);
    // The vector from the body to the zone's reference point. Its direction is kept and its length
    // is normalised away below.
    const vec3 d = vsub(r, phys->position);
    const float length = std::sqrt(vlength_sq(d));
    // Replaces the velocity instead of adding to it, so the return speed is 2 at any distance. For
    // d = (3, 4, 0) the length is 5, the factor 0.4 and the velocity (1.2, 1.6, 0). The test
    // avoids dividing by zero for a body exactly on the point.
    if (length > 0.0f)
        phys->velocity = vscale(d, PLAYPEN_PULL_SPEED / length);
}

// UP_FROM_SURFACE_ZONE: characters face where they move.
void slow_view(zone_object*, phys_object*, object_base*)
{
    // Slows the shared camera follow rate to 30 percent of the TWO_PI that restore_view puts back
    // on exit.
    camera_follow_state.view_turn_rate = SLOW_VIEW_TURN_RATE;
}

void face_motion(zone_object*, phys_object* phys, object_base*)
{
    // Needs a speed above 1, since the heading of a nearly still body is unsteady. Written as a
    // negated comparison, the test also returns for a NaN velocity.
    if (!phys->orient || !(vlength_sq(phys->velocity) > 1.0f))
        return;
    const float turn = orient_yaw_to(phys->orient, phys->velocity);
    // Applies a quarter of the yaw still missing, so the body eases towards its heading instead of
    // snapping to it.
    phys->orient->yaw.value += FACE_MOTION_SHARE * turn;
    render.camera.angles.x = 0.0f;
}

void restore_view(zone_object*, phys_object* phys, object_base*)
{
    // Goes back to taking the up direction from gravity when the object leaves; bodies without an
    // orient have nothing to reset.
    if (phys->orient)
        orient_set_up_fun(phys->orient, phys, up_fun_gravity);
    camera_follow_state.view_turn_rate = TWO_PI;
}

// DAMAGE_ZONE: HEALTH_PENALTY per second.
struct damage_zone {
    zone_object zone;
    float health_penalty;
};

void damage(zone_object* zone, phys_object*, object_base* object)
{
    // Scaled by the substep length, so the loss per second does not depend on the step rate: a
    // penalty of 20 with a 0.01 second substep harms by 0.2. This assumes one call per substep.
    object_harm(object, as<damage_zone>(zone)->health_penalty * world.substep_dt);
}

// A zone whose whole behaviour is its callbacks: on entry, while inside,
// on exit, and while an object is outside it.
template <zone_callback Enter, zone_callback Inside, zone_callback Exit, zone_callback Outside>
object_base* callback_zone_create(const object_placement* placement, oat_scope* scope)
{
    zone_object* zone = zone_create(sizeof(zone_object), placement, scope);
    // The callbacks are template arguments, so each instance has the plain constructor signature
    // and needs no data of its own. A null argument means nothing happens at that stage.
    zone->enter = Enter;
    zone->inside = Inside;
    zone->exit = Exit;
    zone->outside = Outside;
    return &zone->base;
}

}  // namespace

void zone_set_hue(float red, float green, float blue) { vidsys_set_palette_hue(red, green, blue, 0, 0, 1); }

// Under water a body weighs nothing and is slowed; the player swims.
void zone_underwater(phys_object* phys)
{
    request_player_mode(phys, MOTION_SUBMERGED_MODE);
    vec3 gravity;
    phys_gravity_force(&gravity, phys);
    // Subtracts the same force phys_gravity_force computes for this body, which cancels its weight
    // whatever its mass.
    phys->force_accum = vsub(phys->force_accum, gravity);
    add_drag(phys);
}

// Adds the same drag as under water but leaves gravity acting on the body.
void zone_water_surface(phys_object* phys)
{
    add_drag(phys);
    request_player_mode(phys, MOTION_WATER_SURFACE_MODE);
}

// Only forgets the pointer. It does not undo the flag's switches or clear its reached field.
void flag_zone_reset() { reached_flag_zone = nullptr; }

object_base* flag_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* flag = make<flag_zone>(placement, scope);
    flag->zone.base.destroy = flag_zone_free;
    // Exit counts as well, so leaving a flag that is no longer the reached one takes it again, for
    // example when another flag was reached while inside.
    flag->zone.enter = flag->zone.exit = checkpoint;
    read_id(flag->enable_id, scope, "ENABLE_ID");
    read_id(flag->disable_id, scope, "DISABLE_ID");
    mat34 placed;
    placement_matrix(&placed, placement);
    // Moved by the placement once, here. Without a POSITION the default is the origin, which lands
    // on the placement's own position.
    mat34_transform_point(flag->position, *oat_get_vector(scope, "POSITION", &vec3_zero), placed);
    flag->direction = oat_get_real(scope, "DIRECTION", 0.0f);
    return &flag->zone.base;
}

object_base* weapon_zone_create(const object_placement* placement, oat_scope* scope)
{
    zone_object* zone = zone_create(sizeof(zone_object), placement, scope);
    // The same callback on entry and while inside reasserts the mode if something else changes it
    // before the player leaves.
    zone->enter = zone->inside = weapon_on;
    zone->exit = weapon_off;
    return &zone->base;
}

object_base* power_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* power = make<power_zone>(placement, scope);
    power->zone.base.destroy = power_zone_free;
    power->zone.enter = power_up;
    power->sound = sound_from_attributes(scope, "SOUND", ZONE_SOUND_FLAGS);
    // The "NULL" default means flic always holds a string, so power_up can compare it without a
    // null test.
    power->flic = mem_strdup(oat_get_string(scope, "FLIC", "NULL"));
    return &power->zone.base;
}

object_base* flic_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* flic = make<flic_zone>(placement, scope);
    flic->zone.base.destroy = flic_zone_free;
    flic->zone.enter = deadly_movie;
    flic->zone.inside = death_movie;
    const char* name = oat_get_string(scope, "FLIC", nullptr);
    // Fetched so that both refusals below can point at the offending attribute.
    const oat_value* name_value = oat_need_value(scope, "FLIC");
    if (std::strcmp(name, "NULL") == 0)
        refuse_value_where("FLICMASK with no NAME", name_value);
    // Must stay ahead of the strcpy: 19 characters plus the terminator exactly fill the 20-byte
    // buffer. It relies on refuse_value_where not returning.
    if (std::strlen(name) > FLIC_NAME_MAX) {
        const std::string message = "ERROR: FLIC name longer than " + std::to_string(FLIC_NAME_MAX) +
                                    " chars: \"" + escaped_text(name) + "\"";
        refuse_value_where(message, name_value);
    }
    std::strcpy(flic->flic, name);
    flic->death_play = oat_get_bool(scope, "FLIC_DEATHPLAY", 0);
    return &flic->zone.base;
}

object_base* sound_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* sound = make<sound_zone>(placement, scope);
    sound->zone.enter = music_change;
    sound->sound = sound_from_attributes(scope, "SOUND", ZONE_SOUND_FLAGS);
    return &sound->zone.base;
}

object_base* linkmask_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* mask = make<linkmask_zone>(placement, scope);
    mask->zone.base.destroy = linkmask_zone_free;
    mask->zone.inside = link_mask;
    const char* links = oat_get_string(scope, "ROOMLINK", nullptr);
    if (std::strcmp(links, "NULL") == 0)
        refuse_value_where("LINKMASK with no ROOMLINKs", oat_need_value(scope, "ROOMLINK"));
    // Letters may come in any order and repeats change nothing. The letters of sides 0 and 2 give
    // 1 | 4 = 5.
    for (int side = 0; side < ROOM_SIDES; ++side)
        if (std::strchr(links, ROOM_SIDE_LETTERS[side]))
            mask->link_mask |= 1 << side;
    // Optional, unlike ROOMLINK: with "NULL" the list stays null and the zone only hides links.
    const char* kludge = oat_get_string(scope, "KLUDGELINK", "NULL");
    if (std::strcmp(kludge, "NULL") != 0)
        room_kludge_link(&mask->kludge_links, kludge);
    return &mask->zone.base;
}

object_base* force_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* force = make<force_zone>(placement, scope);
    force->zone.base.destroy = force_zone_free;
    force->zone.inside = push;
    mat34 placed;
    placement_matrix(&placed, placement);
    // The field takes the placement now; push supplies the zone's current transform at each
    // evaluation.
    force->field = force_field_create(oat_need_record(scope, "FORCE_FIELD"), placed);
    return &force->zone.base;
}

object_base* action_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* actions = make<action_zone>(placement, scope);
    actions->zone.base.destroy = action_zone_free;
    actions->zone.enter = fire_enter;
    actions->zone.exit = fire_exit;
    actions->enter_actions = action_list_create(oat_get_list(scope, "ENTER_ACTIONS"));
    actions->exit_actions = action_list_create(oat_get_list(scope, "EXIT_ACTIONS"));
    return &actions->zone.base;
}

object_base* damage_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* damaging = make<damage_zone>(placement, scope);
    damaging->zone.inside = damage;
    // A zone without the attribute does no harm, as the default is 0.
    damaging->health_penalty = oat_get_real(scope, "HEALTH_PENALTY", 0.0f);
    return &damaging->zone.base;
}

// The zones that are their callbacks alone.
const object_constructor water_zone_create = callback_zone_create<nullptr, underwater, nullptr, nullptr>;
const object_constructor water_surface_zone_create = callback_zone_create<nullptr, water_surface, nullptr, nullptr>;
const object_constructor boyancy_zone_create = callback_zone_create<nullptr, buoyancy, nullptr, nullptr>;
const object_constructor color_zone_create = callback_zone_create<tint, nullptr, untint, nullptr>;
const object_constructor playpen_zone_create = callback_zone_create<nullptr, nullptr, nullptr, pull_back>;
// The order of the arguments matters: the slowed view set on entry is undone by the exit callback.
const object_constructor up_from_surface_zone_create = callback_zone_create<slow_view, face_motion, restore_view, nullptr>;
const object_constructor death_zone_create = callback_zone_create<activator_dies, nullptr, nullptr, nullptr>;
