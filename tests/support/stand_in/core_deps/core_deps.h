// Stand-ins for what the core asks of the game shell (its exit hooks and
// the archives' sound registration), installed as soon as a test links
// this record. They record their calls so that a test can check them.
#pragma once

#include <string>
#include <vector>

#include "core/maths.h"

struct stand_in_sound {
    std::string file_name;
    vec3 position;
    int flags;
    float volume;
    float min_volume;
    float falloff_radius;
};

struct stand_in_calls {
    int vurda_deinit = 0;
    int room_debug_dump = 0;
    int level_end_if_active = 0;
    std::vector<stand_in_sound> sounds;  // sound_register, in call order
    // Run inside level_end_if_active when set (a test ends the program
    // from inside the normal exit with it).
    void (*level_end_action)() = nullptr;
};

extern stand_in_calls stand_in_core_calls;
// Clears the record and installs the hooks again.
void stand_in_core_reset();

// The recording sound registration (also what the world's sound hook
// uses in the world tests).
int stand_in_sound_register(const char* file_name, const vec3* position, int flags, float volume,
                            float min_volume, float falloff_radius);
