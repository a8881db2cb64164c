// The game on the demo world's first level, in the process, headless on
// the virtual clock (waits cost no real time, so playback runs unpaced).
//
//   StartupToFirstFrame: vurda_init and the state machine's steps until
//   the first frame of the level is drawn (goal: under 300 ms).
//   PlaybackFrames: frames per second of a played-back recording of 300
//   frames (the recording is made once, before the timing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/exit.h"
#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/recording.h"
#include "platform/dos/dos_timer.h"
#include "platform/dos/dos_video.h"
#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "shell/level.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "tests/support/headless_dos/headless_dos.h"

namespace {

constexpr const char* RECORDING = "shbench.rec";
constexpr int RECORDED_FRAMES = 300;

struct mode {
    int width, height, colours;
};
const mode modes[] = {{320, 200, 256}, {640, 480, 65536}};

std::string start_dir;

void machine_start(const mode& m)
{
    headless_dos_start();
    vidsys_reset();
    // The first configured mode counts: vurda.cfg's R line is then ignored.
    vidsys_init_screen(m.width, m.height, m.colours, 0);
    start_dir = std::filesystem::current_path().string();
    std::filesystem::current_path(VURDA_SHELL_DATA_DIR);
}

void machine_stop()
{
    level_end_if_active();
    wpr_close(main_archive);
    main_archive = nullptr;
    vurda_deinit();
    exit_reset_guard();
    dos_video_reset_for_test();
    timer_reset_for_test();
    pc_machine_shutdown();
    std::filesystem::current_path(start_dir);
}

void game_start()
{
    char program[] = "vurda";
    char level[] = "world0";
    char* argv[] = {program, level};
    vurda_init(2, argv);
}

// Steps the state machine until `frames` more frames have been played.
void play_frames(int frames)
{
    const int until = frame_counter + frames;
    while (frame_counter < until)
        game_state_step();
}

void StartupToFirstFrame(benchmark::State& state)
{
    const mode& m = modes[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        machine_start(m);
        state.ResumeTiming();
        game_start();
        play_frames(1);
        state.PauseTiming();
        machine_stop();
        state.ResumeTiming();
    }
}

void PlaybackFrames(benchmark::State& state)
{
    const mode& m = modes[state.range(0)];
    machine_start(m);
    game_start();
    std::snprintf(record_file_name, sizeof record_file_name, "%s", RECORDING);
    record_requested = 1;
    play_frames(RECORDED_FRAMES);
    RecordPlaybackDeinit();
    record_requested = 0;
    playback_requested = 1;
    for (auto _ : state) {
        state.PauseTiming();
        game_state = GAME_STATE_END_LEVEL;
        game_state_step();
        state.ResumeTiming();
        play_frames(RECORDED_FRAMES);
        state.PauseTiming();
        RecordPlaybackDeinit();
        state.ResumeTiming();
    }
    state.counters["fps"] =
        benchmark::Counter(double(RECORDED_FRAMES) * double(state.iterations()), benchmark::Counter::kIsRate);
    playback_requested = 0;
    machine_stop();
    std::remove(RECORDING);
}

}  // namespace

BENCHMARK(StartupToFirstFrame)->Arg(0)->Arg(1)->ArgName("mode")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PlaybackFrames)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
