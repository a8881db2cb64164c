// Stand-ins for what the world reads of the platform layer, the video
// system and the movie flags, for tests that link none of them.
#include "graphics/video/vidsys.h"
#include "platform/common/recording.h"
#include "tests/support/stand_in/world_deps/world_deps.h"

int record_mode = 0;
int playback_requested = 0;
int movie_playing = 0;

void vidsys_set_palette_hue(float r, float g, float b, int, int, int)
{
    ++world_deps.palette_hues;
    world_deps.last_hue = {r, g, b};
}

void world_deps_platform_reset()
{
    record_mode = 0;
}
