// One frame of play: input, the world's update and drawing, the level
// timer, air, death and respawn, the frame timing with its recording and
// playback rules, and the tests that end the level.
#include <cstdio>

#include "graphics/raster/raster_interface.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "shell/audio.h"
#include "shell/cheats.h"
#include "shell/frame_clock.h"
#include "shell/hud.h"
#include "shell/level.h"
#include "world/level_state.h"
#include "shell/state_machine.h"
#include "shell/view_size.h"
#include "world/camera.h"
#include "world/draw_frame.h"
#include "world/events/event_queue.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Recording runs 2 % slower than real time.
constexpr float RECORDING_SLOWDOWN = 0.02f;

// Opens the next frame number for writing or playing before the keyboard is read;
// game_frame_timing ends the same number. Frame 1 clears the pacing sums, so slowness left from an
// earlier playback does not count.
void recording_frame_start()
{
    if (platform_common.record_mode == RECORD_NONE)
        return;
    const int frame = RecordPlaybackGetFrame() + 1;
    RecordPlaybackSetFrame(frame);
    if (platform_common.record_mode == RECORD_RECORDING)
        RecordStartFrame(frame);
    else
        PlaybackStartFrame(frame);
    if (frame == 1)
        state_machine.playback_slow_sum = state_machine.playback_fast_sum = 0;
}

}  // namespace

void level_timer_update()
{
    float& timer = level_state.level_timer;
    // Exactly -1 marks a level without a time limit. A running timer cannot reach it, being held
    // at 0, and game_frame_end_tests relies on that exact 0.
    if (timer == -1.0f)
        return;
    timer -= state_machine.frame_dt;
    if (timer <= 0)
        timer = 0;
}

void game_frame_death()
{
    if (level_state.live.health > 0)
        return;
    if (shell_cheats.cheat_god) {
        level_state.live.health = 1.0f;
        return;
    }
    // The lives are looked at after player_death. With none left there is no respawn, and
    // game_frame_end_tests ends the game in the same frame.
    player_death();
    if (level_state.live.lives > 0)
        player_respawn();
    frame_timer_reset();
}

void game_frame_timing()
{
    // As after a death: the clock measures from here, not from before the
    // movie, so the movie's time is neither simulated nor a slow frame of
    // a playback.
    if (state_machine.level_movie_played)
        frame_timer_reset();
    const int frame = RecordPlaybackGetFrame();
    if (platform_common.record_mode == RECORD_PLAYBACK) {
        // The machine's time is taken first and serves the pacing alone; the world goes on with
        // the recorded frame time.
        const float t = frame_clock_delta();
        PlaybackEndFrame(frame, &state_machine.frame_dt);
        if (playback_pace(t, state_machine.frame_dt))
            vidsys_resize_view(0, -1);
        return;
    }
    state_machine.frame_dt = frame_clock_live_delta(WORLD_MIN_FRAME_DT);
    if (platform_common.record_mode == RECORD_RECORDING) {
        // A 0.050 s frame waits 0.001 s more and then counts as 0.051 s.
        frame_clock_wait(state_machine.frame_dt * RECORDING_SLOWDOWN);
        state_machine.frame_dt *= 1.0f + RECORDING_SLOWDOWN;
    }
    // This comes before RecordEndFrame, so the recording stores the very value the next frame
    // simulates with.
    state_machine.frame_dt = world_frame_dt(state_machine.frame_dt);
    if (platform_common.record_mode == RECORD_RECORDING)
        RecordEndFrame(frame, state_machine.frame_dt);
}

void game_frame_end_tests()
{
    // The order decides: being out of lives wins over a request to leave. Finding all the
    // treasures ends a timed level only.
    const level_record& s = level_state;
    if (s.live.lives <= 0)
        state_machine.game_state = GAME_STATE_GAME_OVER;
    else if (level_state.leave_level_request)
        state_machine.game_state = GAME_STATE_LEVEL_OVER;
    else if (s.level_timer == 0.0f)
        state_machine.game_state = GAME_STATE_LEVEL_OVER;
    else if (s.level_timer > 0 && s.live.treasures_found == s.treasures_total)
        state_machine.game_state = GAME_STATE_LEVEL_OVER;
}

void game_frame()
{
    recording_frame_start();
    UpdateKeyboard();
    if (world.camera_room) {
        world.camera_room->frame_link_mask = 0;
        world.camera_room->frame_kludge_links = nullptr;
    }
    view_size_keys();
    state_machine.frame_dt_previous = state_machine.frame_dt;
    if (platform_common.joystick_calibration.calibrated)
        input_read_joystick();

    // The world moves by the time measured at the end of the previous frame; this frame's own time
    // is known only after game_frame_timing.
    audio_update(state_machine.frame_dt);
    world_step(state_machine.frame_dt);
    events_advance(state_machine.frame_dt);
    world_draw_frame(state_machine.frame_dt);

    ++state_machine.frame_counter;
    ++raster.frame_counter;
    level_timer_update();
    air_supply_update();
    // The request is handed over and cleared together, so it is taken once. One made later in this
    // frame waits for the next.
    state_machine.death_movie_pending = level_state.death_movie_request;
    level_state.death_movie_request = nullptr;
    game_frame_death();
    game_frame_timing();
    level_state.live.play_time += state_machine.frame_dt;
    game_frame_end_tests();
}
