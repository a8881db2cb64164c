// What the DOS layer and the core call of the shell in the screen tests,
// which link the real video manager (and so not the in-memory back end of
// stand_in_video_deps).
#include "platform/common/game_links.h"
#include "shell/startup.h"
#include "tests/support/stand_in/video_deps/video_deps.h"

video_stand_in video_stand_in_state;
int playback_requested = 0;
int movie_playing = 0;

int vurda_init(int, char**) { return 1; }
void vurda_deinit() {}
void game_state_step() {}
void game_state_shell() {}
void room_debug_dump() {}
void level_end_if_active() {}
