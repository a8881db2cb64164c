// Stand-ins for the operations bodies call in the world's other parts and
// in the audio manager.
#include "tests/support/stand_in/world_deps/body_services.h"

#include <strings.h>

#include "core/memory.h"
#include "core/oat.h"
#include "shell/audio.h"
#include "world/sound/sound_hooks.h"
#include "world/bodies/body_services.h"

body_deps_record body_deps;

namespace {

int stand_in_sound_on = 0;
int stand_in_sounds_held = 0;

int stand_in_register(const sound_slot* desc)
{
    body_deps.registered.push_back(desc->file_name);
    return body_deps.next_sound++;
}

}  // namespace

void body_deps_reset()
{
    body_deps = body_deps_record{};
    stand_in_sound_on = 0;
    stand_in_sounds_held = 0;
    world_sound_hooks = {};
    world_sound_hooks.enabled = [] { return stand_in_sound_on; };
    world_sound_hooks.blocked = [] { return stand_in_sounds_held; };
    world_sound_hooks.register_desc = stand_in_register;
    world_sound_hooks.play = [](int index) { body_deps.played.push_back(index); };
    world_sound_hooks.stop = [](int index) { body_deps.stopped.push_back(index); };
    world_sound_hooks.unregister = [](int index) { body_deps.unregistered.push_back(index); };
    world_sound_hooks.set_position = [](int index, const vec3*) { body_deps.positioned.push_back(index); };
    world_sound_hooks.is_playing = [](int index) { return int(index == body_deps.playing_sound); };
    world_sound_hooks.play_state = [](int index) { return int(index == body_deps.playing_sound ? SOUND_PLAYING : 0); };
    world_sound_hooks.release_when_done = [](int index) { body_deps.released_when_done.push_back(index); };
}

void body_deps_sound_on(int on, int blocked)
{
    stand_in_sound_on = on;
    stand_in_sounds_held = blocked;
}

struct pickup_def {
    int unused;
};

pickup_def* pickup_read(object_base*, oat_scope* scope)
{
    if (!oat_get_bool(scope, "CAN_PICKUP", 0))
        return nullptr;
    return static_cast<pickup_def*>(mem_calloc(1, sizeof(pickup_def)));
}

void pickup_free(pickup_def*) {}

struct path {
    int unused;
};

path* path_create(oat_scope*)
{
    ++body_deps.paths_made;
    return new path{};
}

void path_destroy(path* p)
{
    ++body_deps.paths_destroyed;
    delete p;
}

void path_evaluate(path*, float dt, vec3* position, quat* rotation)
{
    body_deps.path_time += dt;
    *position = body_deps.path_offset;
    *rotation = {0, 0, 0, 1};
}

void path_handle_message(path*, const object_message*) {}
void path_sounds_set_position(path*, const vec3&) {}

// A box ZONE "ZONE BOX ( ax ay az  bx by bz )" moved by the transform.
int zone_box_matrix(mat34* box, oat_scope* scope, const char* key, const mat34& transform)
{
    if (!body_deps.box_zone)
        return 0;
    float v[6] = {};
    std::sscanf(oat_get_string(scope, key, nullptr), "ZONE BOX ( %f %f %f %f %f %f )", &v[0], &v[1], &v[2], &v[3],
                &v[4], &v[5]);
    mat34 unit = mat34_identity;
    for (int i = 0; i < 3; ++i) {
        const float half = (v[i + 3] - v[i]) * 0.5f;
        unit.m[i][i] = 1 / half;
        unit.m[3][i] = -(v[i] + half) / half;
    }
    mat34 inverse;
    mat34_invert(inverse, transform);
    mat34_mul(*box, inverse, unit);
    return 1;
}
