// Stand-ins for the operations bodies call in the world's other parts and
// in the audio manager.
#include "tests/support/stand_in/world_deps/body_services.h"

#include <strings.h>

#include "core/oat.h"
#include "shell/audio.h"
#include "world/sound/sound_hooks.h"

body_deps_record body_deps;

namespace {

// What the enabled and blocked hooks answer; they stay outside body_deps, so body_deps_reset
// clears them by hand.
int stand_in_sound_on = 0;
int stand_in_sounds_held = 0;

int stand_in_register(const sound_slot* desc)
{
    body_deps.registered.push_back(desc->file_name);
    // Indices count up from next_sound: set to 5, it gives 5 and then 6.
    return body_deps.next_sound++;
}

}  // namespace

void body_deps_reset()
{
    body_deps = body_deps_record{};
    stand_in_sound_on = 0;
    stand_in_sounds_held = 0;
    // Emptied first, so that hooks left by an earlier test do not remain beside the ones set here.
    world_sound_hooks = {};
    world_sound_hooks.enabled = [] { return stand_in_sound_on; };
    world_sound_hooks.blocked = [] { return stand_in_sounds_held; };
    world_sound_hooks.register_desc = stand_in_register;
    world_sound_hooks.play = [](int index) { body_deps.played.push_back(index); };
    world_sound_hooks.stop = [](int index) { body_deps.stopped.push_back(index); };
    world_sound_hooks.unregister = [](int index) { body_deps.unregistered.push_back(index); };
    world_sound_hooks.set_position = [](int index, const vec3*) { body_deps.positioned.push_back(index); };
    // Playing is what the test says through playing_sound; the play and stop hooks do not change
    // it. With the default -1 no index from 0 up matches.
    world_sound_hooks.is_playing = [](int index) { return int(index == body_deps.playing_sound); };
    world_sound_hooks.play_state = [](int index) {
        return int(index == body_deps.playing_sound ? SOUND_PLAYING : 0);
    };
    world_sound_hooks.release_when_done = [](int index) { body_deps.released_when_done.push_back(index); };
}

void body_deps_sound_on(int on, int blocked)
{
    stand_in_sound_on = on;
    stand_in_sounds_held = blocked;
}
