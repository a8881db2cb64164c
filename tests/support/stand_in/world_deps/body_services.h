// Stand-ins for what bodies call in the world's other parts (pickups,
// paths, zone shapes) and an audio manager behind the world's sound hooks. They record their calls; a test
// sets what they answer.
#pragma once

#include <string>
#include <vector>

#include "core/maths.h"
#include "core/quat.h"

struct body_deps_record {
    // answers
    int next_sound = 0;                  // index the next registration gets
    int playing_sound = -1;              // the sound that plays
    int box_zone = 1;                    // zone_box_matrix: the ZONE value is a box
    vec3 path_offset{0, 0, 0};           // path_evaluate's answer
    // calls
    std::vector<std::string> registered; // SOUND texts, in call order
    std::vector<int> played;
    std::vector<int> stopped;
    std::vector<int> unregistered;
    std::vector<int> positioned;
    std::vector<int> released_when_done;
    int paths_made = 0;
    int paths_destroyed = 0;
    float path_time = 0;                 // sum of the dt path_evaluate got
};

extern body_deps_record body_deps;
// Clears the record and installs the stand-ins' sound hooks (sound off).
void body_deps_reset();
// Switches the stand-in audio manager's sound on and its holding back of
// new sounds.
void body_deps_sound_on(int on, int blocked = 0);
