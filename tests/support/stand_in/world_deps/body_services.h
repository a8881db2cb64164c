// Stand-ins for what bodies call in the world's other parts (sound
// objects, paths, zone shapes) and in the audio manager. They record their calls; a test
// sets what they answer.
#pragma once

#include <string>
#include <vector>

#include "core/maths.h"
#include "core/quat.h"
#include "shell/audio.h"

// The audio manager's table of sounds (defined with the world's stand-ins).
extern sound_slot sound_table[MAX_SOUNDS];

struct body_deps_record {
    // answers
    int next_sound = 0;                  // index the next registration gets
    int playing_sound = -1;              // sound_is_playing answers 1 for it
    int box_zone = 1;                    // zone_box_matrix: the ZONE value is a box
    vec3 path_offset{0, 0, 0};           // path_evaluate's answer
    // calls
    std::vector<std::string> registered; // SOUND texts, in call order
    std::vector<int> played;
    std::vector<int> stopped;
    std::vector<int> unregistered;
    std::vector<int> positioned;
    int paths_made = 0;
    int paths_destroyed = 0;
    float path_time = 0;                 // sum of the dt path_evaluate got
};

extern body_deps_record body_deps;
void body_deps_reset();
