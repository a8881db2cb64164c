// POINT_SOUND: a sound source placed in the level. A looping one that
// has stopped starts again when the listener comes within its falloff
// radius; a one-shot one can switch its object off once it has played.
#include <cstring>

#include "core/keywords.h"
#include "core/oat.h"
#include "graphics/render/render_state.h"
#include "world/actions/message.h"
#include "world/classes/class_sounds.h"
#include "world/sound/sound_def.h"
#include "world/classes/sound_objects.h"
#include "world/sound/sound_table.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "core/maths.h"
#include "world/objects/placement.h"

namespace {

// base must stay the first member, because as_point turns an object_base pointer straight into
// this type. local_position is in the parent's frame and world_position is derived from it.
struct point_sound {
    object_base base;
    int sound;
    int loop;
    vec3 local_position;
    int on;  // ON, TURN_ON, TURN_OFF: an OFF sound is silent
    vec3 world_position;
};

point_sound* as_point(object_base* o) { return reinterpret_cast<point_sound*>(o); }

// Recomputes the world position from the parent's current transform, then gives it to both the
// object and its sound, so the two stay together when the parent moves.
void follow_transform(point_sound* p)
{
    mat34_transform_point(p->world_position, p->local_position, *p->base.parent_transform);
    object_move(&p->base, p->world_position);
    sound_set_position(p->sound, &p->world_position);
}

void point_sound_tick(object_base* self, float)
{
    point_sound* p = as_point(self);
    follow_transform(p);
    sound_slot* slot = audio_slot_at(p->sound);
    if (!slot)
        return;
    // Both flags must be set for a restart; testing for a nonzero result would let a sound with
    // just one of them through.
    const int restart = SOUND_LOOP | SOUND_RESTART_IN_RANGE;
    if (p->on && (slot->flags & restart) == restart && slot->play_state == SOUND_IDLE) {
        // Squared distances are compared, which avoids a square root. With a falloff_sq of 100, a
        // listener offset by (6, 0, 7) gives 85 and starts the sound, while (6, 0, 8) gives
        // exactly 100 and does not.
        if (vlength_sq(vsub(render.camera.eye, slot->position)) < slot->falloff_sq)
            sound_start(slot);
    }
    if ((slot->flags & SOUND_AUTODISABLE) && !sound_is_playing(p->sound))
        object_set_enabled(self, 0);
}

void point_sound_active_changed(object_base* self, int active)
{
    point_sound* p = as_point(self);
    if (active) {
        // The position is refreshed before the sound starts, so it plays from where the parent is
        // now.
        follow_transform(p);
        if (p->on)
            sound_play(p->sound);
    } else {
        // on keeps its value, so a sound that was ON plays again at the next activation.
        sound_stop(p->sound);
    }
}

void point_sound_message(object_base* self, const object_message* message)
{
    if (message->kind != TARGET_SOUND)
        return;
    point_sound* p = as_point(self);
    switch (enum_lookup_field(Sound_Message_Type, message->params, "CONTENTS", "Sound_Message_Type")) {
    case 0:  // TURN_ON
        // Remembered even while the object is inactive; point_sound_active_changed then starts the
        // sound on activation.
        p->on = 1;
        if (self->active)
            sound_play(p->sound);
        break;
    case 1:  // TURN_OFF
        p->on = 0;
        sound_stop(p->sound);
        break;
    default:  // SET_VOLUME
        sound_set_volume(p->sound, oat_get_real(message->params, "SOUND_VOLUME", 1.0f));
        break;
    }
}

void point_sound_free(object_base* self)
{
    point_sound* p = as_point(self);
    // The sound is stopped while it is still registered, and the base is freed last because these
    // calls read p->sound.
    sound_stop(p->sound);
    sound_unregister(p->sound);
    object_base_free(self);
}

const object_ops point_sound_ops = {
    .tick = point_sound_tick,
    .message = point_sound_message,
    .active_changed = point_sound_active_changed,
};

}  // namespace

object_base* point_sound_create(const object_placement* placement, oat_scope* scope)
{
    auto* p = static_cast<point_sound*>(object_alloc_record(sizeof(point_sound)));
    object_base_init(&p->base, scope, &point_sound_ops);
    p->base.destroy = point_sound_free;
    p->base.parent_transform = object_copy_parent_transform();
    p->local_position = placement->position;
    // Read before the sound, since it selects the flag set the sound is made with.
    p->loop = oat_get_bool(scope, "LOOP", 1);
    p->sound =
        sound_from_attributes(scope, "SOUND", p->loop ? POINT_SOUND_LOOP_FLAGS : POINT_SOUND_ONCE_FLAGS);
    p->on = oat_get_bool(scope, "ON", 1);
    // The placement is relative to the parent, so the object needs its world position before it is
    // placed. No play call is made here; activation does that.
    mat34_transform_point(p->world_position, p->local_position, *p->base.parent_transform);
    object_place(&p->base, p->world_position);
    return &p->base;
}
