// The live attacks of the creatures, the player's blows and the widened
// contact probe.
#include "actors/attack.h"

#include <algorithm>
#include <cmath>

#include "actors/player.h"
#include "base/escaped_text.h"
#include "core/collision/shape.h"
#include "core/exit.h"
#include "core/oat.h"
#include "core/maths.h"
#include "graphics/models/model.h"
#include "world/bodies/body.h"
#include "world/level_state.h"
#include "world/objects/activation.h"
#include "world/physics/part_properties.h"
#include "world/physics/physics.h"
#include "world/physics/shape.h"
#include "world/sound/sound_table.h"
#include "world/world.h"

namespace {

// Creature attacks live in a ring closed by a static sentinel: attack_create links one in,
// attack_update tests its parts against the player on each substep until one touches, and
// attack_destroy unlinks and frees it. The player's own blow never enters the ring.
// player_attack_objects instead lends the player's physics object to the blow for the length of
// the call, runs it past the active objects and then puts it back. Both directions add their push
// to impulse_accum and leave velocity alone, and both can lower the same live health value.
constexpr float ATTACK_DAMAGE = 0.1f;
constexpr float PART_SPHERE_SCALE = 1.4f;
constexpr float KNOCK_BACK_CAP = 8.0f;
constexpr float BLOW_IMPULSE = 250.0f;
constexpr float BLOW_HARM = 0.1f;

// Linked to itself, the sentinel makes an empty ring, so linking and unlinking need no null
// checks. Its null body is never tested, because both walks stop on reaching it.
attack sentinel{&sentinel, &sentinel, nullptr, {}, 0, -1};

bool tough() { return world.cheat_tough != 0; }

float bounds_scale(const body* b, int part)
{
    // A part without a property entry keeps its plain size, so callers may pass a part number that
    // the table does not cover.
    if (!b->properties || part < 0 || part >= static_cast<int>(b->properties->entries.size()))
        return 1.0f;
    return b->properties->entries[static_cast<size_t>(part)].bounds_scale;
}

// 1 when the part's sphere, carried to this substep, touches the player.
bool part_hits(const attack* a, int part, const phys_object* player, const capsule& cap, vec3* velocity)
{
    const model_pose* pose = a->bdy->pose;
    mat34 m;
    model_pose_part_matrix_at(&m, pose, part);
    collision_shape local, placed, scaled, carried;
    model_part_sphere(&local, pose, part);
    shape_transform(&placed, &local, m);
    shape_scale(&scaled, &placed, bounds_scale(a->bdy, part) * PART_SPHERE_SCALE);
    // A pose evaluated once has no time between evaluations: no velocity.
    *velocity = vec3_zero;
    if (pose->frame_time > 0)
        model_pose_part_velocity(velocity, pose, part);
    // The pose is evaluated per frame but tested per substep, so the sphere is moved along by the
    // part's own speed. At 10 units a second, phase 0.5 and a frame of 0.02 s, it shifts 0.1
    // units.
    shape_translate(&carried, &scaled, vscale(*velocity, world.substep_phase * world.frame_dt));
    if (player->flags & SKINNY_OBJECT) {
        float depth;
        vec3 normal;
        return capsule_hit_sphere(&depth, &normal, &cap, carried.sphere.centre, carried.sphere.radius) != 0;
    }
    return shapes_intersect(nullptr, &carried, &player->world_shape, 0) != 0;
}

}  // namespace

// Only the sentinel is relinked and no attack is freed. Destroy old attacks before this call:
// unlinking one afterwards would write its stale neighbours back into the new ring.
void attack_list_init()
{
    sentinel.next = &sentinel;
    sentinel.prev = &sentinel;
}

attack* attack_create(body* b, int part_count, const char* const* part_names, int hit_sound)
{
    auto* a = new attack{};
    a->bdy = b;
    a->hit_sound = hit_sound;
    // A negative count would turn into a huge size_t, hence the floor of 0.
    a->parts.reserve(static_cast<size_t>(std::max(part_count, 0)));
    // New attacks go in behind the sentinel's next link, while attack_update walks the prev links,
    // so the oldest attack is tested first.
    a->next = sentinel.next;
    a->prev = &sentinel;
    sentinel.next->prev = a;
    sentinel.next = a;
    for (int i = 0; i < part_count; ++i) {
        // A null body or one without a pose gives -1 for every name, and so ends in the same fatal
        // exit as an unknown part.
        const int part = b && b->pose ? model_pose_find_part(b->pose, part_names[i]) : -1;
        if (part < 0)
            graceful_exitf("ERROR: couldn't find body part %s for attack",
                           escaped_text(part_names[i]).c_str());
        a->parts.push_back(part);
    }
    return a;
}

void attack_destroy(attack* a)
{
    a->prev->next = a->next;
    a->next->prev = a->prev;
    a->next = a->prev = a;
    delete a;
}

int attack_has_hit(const attack* a) { return a->has_hit; }

void attack_update(float)
{
    int count = 0;
    for (attack* a = sentinel.next; a != &sentinel; a = a->next)
        ++count;
    world.debug_value = count;
    if (!world.current_player)
        return;
    phys_object* player = player_get_phys(world.current_player);
    const float r = player->world_shape.sphere.radius;
    capsule cap;
    capsule_init(&cap, player->world_shape.sphere.centre, r, r * 0.5f);
    for (attack* a = sentinel.prev; a != &sentinel; a = a->prev) {
        // An attack that has landed stays in the ring but is passed over, as nothing here clears
        // has_hit. A second blow needs a new attack.
        if (a->has_hit || !a->bdy || !a->bdy->pose)
            continue;
        for (int part : a->parts) {
            vec3 v;
            if (!part_hits(a, part, player, cap, &v))
                continue;
            a->has_hit = 1;
            if (!tough())
                level_state.live.health -= ATTACK_DAMAGE;
            sound_play(a->hit_sound);
            const float s = vec3_length(v);
            // Dividing by s makes v a unit vector, so the change in speed is at most
            // KNOCK_BACK_CAP. A part moving at 20 against a mass of 2 gives an impulse of 8 * 2 =
            // 16. The test on s avoids dividing by zero for a part at rest.
            if (s > 0.0001f)
                player->impulse_accum =
                    vadd(player->impulse_accum, vscale(v, std::min(s, KNOCK_BACK_CAP) / s * player->mass));
            break;
        }
    }
}

void player_attack_objects(player_object* player, const vec3& centre, const vec3& direction, float radius,
                           int impact_sound)
{
    phys_object* phys = &player->mover.phys;
    // The player's contact list and shape serve as scratch space below, so both are copied first.
    // Any early return added to this function must restore them too.
    const contact_list saved_contacts = phys->contacts;
    const collision_shape saved_shape = phys->world_shape;
    const uint32_t saved_skinny = phys->flags & SKINNY_OBJECT;
    phys->flags &= ~SKINNY_OBJECT;
    // Counted once per blow, while attacks_landed goes up for each object struck, so landed can
    // exceed made.
    level_state.live.attacks_made += 1;
    shape_init_sphere(&phys->world_shape, centre, radius);

    for (int i = 0; i < active_objects.active_count; ++i) {
        object_base* other = active_objects.active[i];
        if (!other || other == &player->base || !other->ops->find_contacts || !other->ops->get_phys)
            continue;
        phys_object* ophys = other->ops->get_phys(other);
        bool hittable = false;
        float self_harm = 0;
        if (ophys->flags & COLLIDE_WITH_OBJ) {
            // Emptied for each object, or contacts from the previous one would be judged against
            // this one's parts.
            phys->contacts.count = 0;
            other->ops->find_contacts(other, &phys->contacts, phys, 0);
            const body* b = other->ops->get_body ? other->ops->get_body(other) : nullptr;
            for (int k = 0; k < phys->contacts.count; ++k) {
                const int part = phys->contacts.contacts[k].part;
                // Without part properties any contact counts as a hit. With them, only a part
                // flagged PART_DAMAGABLE does.
                if (!b || !b->properties) {
                    hittable = true;
                    continue;
                }
                if (part < 0 || part >= static_cast<int>(b->properties->entries.size()))
                    continue;
                const part_property& p = b->properties->entries[static_cast<size_t>(part)];
                if (p.flags & PART_DAMAGABLE)
                    hittable = true;
                // The worst part touched decides, not the sum: 0.05 and 0.2 give 0.2. It is
                // charged only if the object proves not hittable, so touching one damagable part
                // as well spares the player.
                self_harm = std::max(self_harm, p.damage_to_attacker);
            }
        }
        if (!hittable && (ophys->flags & SPHERE_PUNCHABLE))
            hittable = shapes_intersect(nullptr, &phys->world_shape, &ophys->world_shape, 0) != 0;
        if (!hittable) {
            level_state.live.health -= self_harm;
            continue;
        }
        // Measured from the player's position, not from the blow's centre. Objects level with or
        // behind the player are dropped here, after the contact test.
        vec3 n = vsub(ophys->position, phys->position);
        vec3_normalize(n);
        if (vdot(n, direction) <= 0)
            continue;
        // The blow's direction weighs twice as much as the line to the object, so the push strays
        // less than 27 degrees from the direction.
        vec3 u = vadd(n, vscale(direction, 2.0f));
        vec3_normalize(u);
        const float speed = std::max(0.0f, vdot(u, phys->velocity));
        // Only speed toward the target adds to the blow; backing away adds nothing. At speed 4 and
        // mass 2 the impulse is 8 + 250 = 258, or 516 with the cheat on.
        vec3 impulse = vscale(u, speed * phys->mass + BLOW_IMPULSE);
        if (tough())
            impulse = vscale(impulse, 2.0f);
        ophys->impulse_accum = vadd(ophys->impulse_accum, impulse);
        object_harm(other, BLOW_HARM);
        oat_scope* params = player->kick_message.params;
        // The player's one kick message is reused and written in place, so it must already hold
        // both vectors. The next object struck overwrites them, so a receiver that needs them
        // later has to copy them, as batai_message does.
        const_cast<vec3&>(*oat_get_vector(params, "IMPULSE", nullptr)) = impulse;
        const_cast<vec3&>(*oat_get_vector(params, "POSITION", nullptr)) = centre;
        object_handle_message(other, &player->kick_message);
        sound_play(impact_sound);
        level_state.live.attacks_landed += 1;
    }

    phys->contacts = saved_contacts;
    phys->world_shape = saved_shape;
    // The flag was cleared above, so OR-ing the saved bit restores exactly what was there and
    // leaves the other flags alone.
    phys->flags |= saved_skinny;
}

void phys_probe_contacts(contact_list* contacts, object_base* skip, phys_object* body, float radius)
{
    if (body->world_shape.kind == SHAPE_SPHERE)
        body->world_shape.sphere.radius = radius;
    // The current object is swapped for skip only around the search. The tick in progress still
    // needs its own object there afterwards.
    object_base* ticked = world.current_object;
    world.current_object = skip;
    contacts->count = 0;
    phys_find_contacts(contacts, body);
    world.current_object = ticked;
}
