// The main state machine: start and end levels, play them one frame per
// step, and handle the pause menu, the end of a level, the bonus round,
// game over and the way back to the player shell.
#include "shell/state_machine.h"

#include <cstdio>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/platform_ops.h"
#include "platform/common/recording.h"
#include "platform/common/vidman.h"
#include "shell/audio.h"
#include "shell/frame_clock.h"
#include "shell/hud.h"
#include "shell/level.h"
#include "world/level_state.h"
#include "shell/menus.h"
#include "shell/movie.h"
#include "shell/player_shell.h"
#include "shell/shell_run.h"
#include "shell/startup.h"
#include "shell/tally.h"
#include "shell/text.h"
#include "shell/view_size.h"
#include "shell/world_list.h"
#include "shell/player_files.h"
#include "world/draw_frame.h"
#include "world/objects/object.h"

state_machine_record state_machine;

namespace {

constexpr float FRAME_TIME = 1.0f / 30.0f;
constexpr float START_TEXT_TIME = 5.0f;
// In steps of 0.1 s: the tally and the bonus text stay for up to about 4 s unless Esc or Space is
// hit.
constexpr int TALLY_WAIT_STEPS = 40;

struct bonus_texts {
    const char* lines[3];
};

// Indexed by platform_common.game_language, so there must be a row for each language; rows 2 and 3
// repeat the English text.
const bonus_texts bonus_round_texts[GAME_LANGUAGES] = {
    {{"PERFECT COMPLETION!", "PREPARE FOR THE", "BONUS ROUND"}},
    {{"PERFEKT BEENDET!", "FERTIGMACHEN ZUR", "BONUSRUNDE"}},
    {{"PERFECT COMPLETION!", "PREPARE FOR THE", "BONUS ROUND"}},
    {{"PERFECT COMPLETION!", "PREPARE FOR THE", "BONUS ROUND"}},
};

// Saves the player before the shell runs, then stores the world the shell picked. END_LEVEL makes
// the next step close the old level before it starts that one.
void back_to_shell()
{
    player_file_save();
    search_path_set();
    start_record rec{};
    shell_run(&rec, 0);
    vidman_clear_screen(1, 1);
    start_record_store(&rec, WITH_LOADING_SCREEN);
    // A request left standing would end the new level as soon as its end tests ran.
    level_state.leave_level_request = 0;
    state_machine.game_state = GAME_STATE_END_LEVEL;
}

// Begins the stored level. A requested recording takes precedence over a playback, and both open
// only after the restart and the keyboard flush, so that they start with the level's first frame.
void start_level()
{
    level_restart();
    view_size_apply();
    FlushKeyboard();
    if (startup_flags.record_requested)
        RecordInit(startup_flags.record_file_name);
    else if (platform_common.playback_requested)
        PlaybackInit(startup_flags.record_file_name);
    // A negative level_timer marks a level without a time limit; only such a level shows its
    // title.
    if (level_state.level_timer < 0) {
        std::printf("START LEVEL TEXT: %s\n", escaped_text(level_state.level_name).c_str());
        world_show_text(world_title(), START_TEXT_TIME);
    }
    // Makes game_state_step tell the platform once, after the first frame; RESET_CLOCK then keeps
    // the loading time out of that frame.
    state_machine.level_frame_pending = true;
    state_machine.game_state = GAME_STATE_RESET_CLOCK;
}

void bonus_round()
{
    hud_redraw_all();
    view_area_clear();
    const int w = vidman_screen_width(), h = vidman_screen_height();
    const bonus_texts& texts = bonus_round_texts[platform_common.game_language];
    const float rows[3] = {0.45f, 0.55f, 0.65f};
    for (int i = 0; i < 3; ++i)
        text_draw_centered(nullptr, int(w * 0.5f), int(h * rows[i]), texts.lines[i], 1.0f);
    vidsys_present(PRESENT_WHOLE_SCREEN);
    wait_for_key(TALLY_WAIT_STEPS);
    start_record rec{};
    std::snprintf(rec.archive, sizeof rec.archive, "%s.wpr", world_bonus_base());
    std::snprintf(rec.level, sizeof rec.level, "%s", world_bonus_base());
    level_state.leave_level_request = 0;
    start_record_set_next(&rec);
}

// Decides what follows a finished level: a shell demo goes back to the shell, a perfect level to
// its bonus round, others to the next world, or to the shell when there is none. Without shell
// mode the game is over.
void level_over()
{
    RecordPlaybackDeinit();
    // A demo that the shell started ends with its level and goes back to
    // the shell, as Esc does: its play is no player's, so the tally keeps
    // no records of it, and the next world has no recording of its own.
    if (platform_common.playback_requested && !startup_flags.playback_from_command_line) {
        // Left set, it would make start_level open the playback again for the next level.
        platform_common.playback_requested = 0;
        state_machine.game_state = GAME_STATE_TO_SHELL;
        return;
    }
    // world_current counts from 0: with 5 worlds the final movie plays after world 4.
    if (world_current() + 1 >= world_count())
        cutscene_play("final.flm");
    view_size_full_redraw();
    // A creature killed out of sight still lies in the level: its kill
    // counts now, before the tally shows it.
    objects_count_dead_enemies();
    level_tally(1);
    wait_for_key(TALLY_WAIT_STEPS);
    const level_record& s = level_state;
    // The bonus needs an untimed level, a world that has one and every treasure found, such as 12
    // of 12.
    if (s.level_timer < 0 && world_has_bonus() && s.live.treasures_found == s.treasures_total) {
        bonus_round();
    } else if (startup_flags.shell_mode) {
        start_record rec{};
        if (world_next(&rec)) {
            level_state.leave_level_request = 0;
            start_record_set_next(&rec);
            // A replayed world does not lead on to the next one: the shell opens and its choice is
            // stored instead.
            if (shell.shell_replay_flag)
                back_to_shell();
        } else {
            state_machine.game_state = GAME_STATE_TO_SHELL;
        }
    } else {
        spare_page kept = vidman_allocate_spare_page();
        vidman_copy_target_to_spare_page(kept);
        vidman_copy_spare_to_target_page(kept);
        vidman_free_spare_page(kept);
        state_machine.game_state = GAME_STATE_GAME_OVER;
        view_area_clear();
    }
}

// Runs the menu over a copy of the screen, then reads the outcome from two places: a game_state
// changed by a handler, such as RESTART, stands as it is; otherwise leave_level_request tells
// leaving from resuming.
void pause_menu()
{
    sounds_pause_all();
    // The full redraw comes before the copy, so that the menu's background holds a complete
    // picture.
    view_size_full_redraw();
    spare_page background = vidman_allocate_spare_page();
    vidman_copy_target_to_spare_page(background);
    const uint8_t state_before = state_machine.game_state;
    menu_open(menu_block_of(pause_menu_table(), platform_common.game_language), background, nullptr, nullptr,
              nullptr, 1.0f, 1.0f, 0.0f, 1);
    view_size_apply();
    vidman_free_spare_page(background);
    if (state_machine.game_state != state_before) {
        RecordPlaybackDeinit();
    } else if (!level_state.leave_level_request) {
        sounds_resume_all();
        // The clock starts afresh, so the time spent in the menu is not simulated as play.
        state_machine.game_state = GAME_STATE_RESET_CLOCK;
    } else if (platform_common.record_mode == RECORD_PLAYBACK && !startup_flags.playback_from_command_line) {
        RecordPlaybackDeinit();
        level_state.leave_level_request = 0;
        state_machine.game_state = GAME_STATE_END_LEVEL;
    } else if (startup_flags.shell_mode) {
        level_tally(0);
        back_to_shell();
    } else {
        shutdown_exit("");
    }
}

// Without shell mode the program ends here. Otherwise the next step opens the shell, and the game
// over screen comes first only when no lives are left.
void game_over()
{
    sounds_pause_all();
    state_machine.game_state = GAME_STATE_TO_SHELL;
    if (!startup_flags.shell_mode)
        shutdown_exit("");
    if (level_state.live.lives <= 0)
        game_over_screen();
}

}  // namespace

void frame_timer_reset()
{
    // The result is dropped on purpose: the time since the last reading went to loading or a menu,
    // not to play.
    frame_clock_delta();
    frame_clock_wait(FRAME_TIME);
    state_machine.frame_dt = state_machine.frame_dt_previous = FRAME_TIME;
    state_machine.playback_slow_sum = state_machine.playback_fast_sum = 0;
    state_machine.level_movie_played = false;
}

// This and game_state_shell only set the state; the work is done by the next game_state_step.
void game_state_reload() { state_machine.game_state = GAME_STATE_END_LEVEL; }

void game_state_shell() { state_machine.game_state = GAME_STATE_TO_SHELL; }

// Handles one state per call. A new level passes through START_LEVEL or END_LEVEL, then
// RESET_CLOCK, then PLAYING, so its first frame comes two steps after the start.
void game_state_step()
{
    switch (state_machine.game_state) {
    case GAME_STATE_END_LEVEL:
        // The old level must be closed before start_level loads the stored one.
        level_end();
        start_level();
        break;
    case GAME_STATE_START_LEVEL: start_level(); break;
    case GAME_STATE_RESET_CLOCK:
        frame_timer_reset();
        state_machine.game_state = GAME_STATE_PLAYING;
        break;
    case GAME_STATE_PLAYING:
        game_frame();
        if (state_machine.level_frame_pending) {
            // Cleared at once, so that only the level's first frame is reported.
            state_machine.level_frame_pending = false;
            platform_level_shown();
        }
        // A frame that ended the level keeps its ending; Esc then waits.
        if (state_machine.game_state == GAME_STATE_PLAYING && KeyWasHit(KEY_ESC, 0))
            state_machine.game_state = GAME_STATE_PAUSE_MENU;
        break;
    case GAME_STATE_LEVEL_OVER: level_over(); break;
    case GAME_STATE_PAUSE_MENU: pause_menu(); break;
    case GAME_STATE_GAME_OVER: game_over(); break;
    case GAME_STATE_TO_SHELL:
    // An unknown state value also ends up in the shell.
    default: back_to_shell(); break;
    }
}
