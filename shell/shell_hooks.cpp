// shell_hooks_install: the exit steps, the HUD's drawing, the movie and
// icon list loaders and the audio hooks set in their records.
#include "shell/shell_hooks.h"

#include "core/exit.h"
#include "graphics/video/vidsys.h"
#include "shell/audio.h"
#include "shell/hud.h"
#include "shell/hud_values.h"
#include "shell/level.h"
#include "shell/movie.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "world/draw_frame.h"
#include "world/game_hooks.h"

void shell_hooks_install()
{
    exit_game = {room_debug_dump, level_end_if_active, vurda_deinit};
    vidsys_hud.forget_drawn_values = hud_forget_drawn_values;
    world_draw_hooks.draw_text = hud_draw_screen_text;
    world_draw_hooks.draw_hud = hud_draw_frame;
    world_game_hooks game{};
    game.cutscene_play = level_movie_play;
    world_install_game_hooks(game);
    audio_install_hooks();
}
