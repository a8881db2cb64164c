// What the DOS layer and the core call of the shell, for tests and benches
// that link the real video manager and no shell (compiled into them with
// stand_in/video_deps/shell_side.cpp): the entry points do nothing.
#include "platform/common/game_links.h"
#include "shell/startup.h"
#include "tests/support/stand_in/video_deps/video_deps.h"

// Counted by the HUD stand-in of shell_side.cpp.
video_stand_in video_stand_in_state;

int playback_requested = 0;
int movie_playing = 0;

int vurda_init(int, char**) { return 1; }
void vurda_deinit() {}
void game_state_step() {}
void game_state_shell() {}
void room_debug_dump() {}
void level_end_if_active() {}
