// Start-up and shut-down of the game.
#include "shell/startup.h"

#include <cstdio>

#include "core/exit.h"
#include "core/memory.h"
#include "core/resource.h"
#include "core/version.h"
#include "graphics/video/vidsys.h"
#include "platform/common/game_rules.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "shell/audio.h"
#include "shell/level.h"
#include "shell/menus.h"
#include "shell/movie.h"
#include "shell/player_links.h"
#include "shell/shell_hooks.h"
#include "shell/shell_run.h"
#include "shell/state_machine.h"
#include "shell/unfinished_saves.h"
#include "shell/world_list.h"

namespace {

constexpr const char* INTRO_MOVIE = "drelix.flm";

}  // namespace

int vurda_init(int argc, char** argv)
{
    shell_hooks_install();
    shell_players_install();
    std::printf("%s\n", vurda_banner);
    if (game_platform().memory_probe)
        std::printf("max malloc()able is %f megs\n", mem_largest_block_mb());
    search_path_default();
    read_config_file();
    unfinished_saves_remove();
    search_path_set();
    timer_init();
    InitKeyboard();

    start_record rec{};
    const int level_named = parse_command_line(&rec, argc, argv);
    vidsys_set_graphics(0, 0);
    if (!resource_state.loose_file_mode)
        resource_state.main_archive = wpr_open(MAIN_ARCHIVE_NAME);
    const int world_list_read = world_list_load();
    if (!level_named) {
        // The game starts a world of its list: a list with none would end
        // later at a level with no name.
        if (world_count() == 0)
            graceful_exitf(world_list_read ? "%s names no world" : "%s not found", WORLD_LIST_NAME);
        audio_init();
        cutscene_play(INTRO_MOVIE);
        shell_run(&rec, 0);
        vidman_clear_screen(1, 1);
        sounds_stop_all();
        timer_wait(0.1f);
        sounds_free_all();
        audio_shutdown();
    } else {
        startup_flags.shell_mode = 0;
    }
    start_record_store(&rec, WITH_LOADING_SCREEN);
    state_machine.game_state = GAME_STATE_START_LEVEL;
    return 1;
}

void vurda_deinit()
{
    std::printf("vurda_deinit\n");
    std::fflush(stdout);
    std::fflush(stderr);
    menu_save_open_settings();
    audio_shutdown();
    // The Windows program waits a moment before it gives the desktop back,
    // unless an exit is already under way (the first pass of the fatal
    // path, whose box follows, is not yet).
    const float pause = game_platform().shutdown_pause;
    if (pause > 0.0f && !exit_under_way())
        timer_wait(pause);
    vidman_shutdown();
    DeinitKeyboard();
    // A fatal end keeps the recording's whole frames only, so that it plays
    // back; the game's QUIT keeps all of it.
    record_end_unless_quit();
    // Last: its failure is fatal, once the rest is shut down.
    record_close_at_exit();
}

int wait_for_key(int steps)
{
    for (int i = 0; i < steps; ++i) {
        UpdateKeyboard();
        timer_wait(0.1f);
        const int esc = KeyWasHit(KEY_ESC, 0);
        const int space = KeyWasHit(KEY_SPACE, 0);
        if (esc || space)
            return 1;
    }
    return 0;
}
