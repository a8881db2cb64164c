// The default sound flags the object classes register their sounds with,
// and the release of a class's sound list.
#pragma once

#include "world/sound/sound_types.h"

constexpr int ZONE_SOUND_FLAGS = SOUND_NON_POSITIONAL;  // zones, pickups, sensors, factories
constexpr int POINT_SOUND_LOOP_FLAGS =
    SOUND_SET_AT_START | SOUND_LOOP | SOUND_RESTART_IN_RANGE | SOUND_NO_RESTART;
constexpr int POINT_SOUND_ONCE_FLAGS = SOUND_SET_AT_START | SOUND_NO_RESTART | SOUND_AUTODISABLE;
constexpr int PATH_SOUND_FLAGS = SOUND_SET_AT_START;
