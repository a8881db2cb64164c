// An audio manager behind the world's sound hooks for the body tests: it
// records its calls, and a test sets what it answers.
#pragma once

#include <string>
#include <vector>

#include "core/maths.h"
#include "core/quat.h"

struct body_deps_record {
    // answers
    int next_sound = 0;      // index the next registration gets
    int playing_sound = -1;  // the sound that plays
    // calls
    std::vector<std::string> registered;  // SOUND texts, in call order
    std::vector<int> played;
    std::vector<int> stopped;
    std::vector<int> unregistered;
    std::vector<int> positioned;
    std::vector<int> released_when_done;
};

extern body_deps_record body_deps;
// Clears the record and installs the stand-ins' sound hooks (sound off).
void body_deps_reset();
// Switches the stand-in audio manager's sound on and its holding back of
// new sounds.
void body_deps_sound_on(int on, int blocked = 0);
