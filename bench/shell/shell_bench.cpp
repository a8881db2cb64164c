// The game in the process, headless, stepped as the programs step it
// (the page lock around each step, so every frame is drawn). On the
// virtual clock (waits cost no real time, so playback runs unpaced), on
// the demo world's first level with its objects, in a scratch folder
// that holds a copy of the data it reads:
//
//   StartupToFirstFrame: vurda_init and the state machine's steps until
//   the first frame of the level is drawn (goal: under 300 ms).
//   PlaybackFrames: frames per second of a played-back recording of 300
//   frames (the recording is made once, before the timing).
//
// On the real clock, the demo world's timed bonus level (40 s on its
// timer) played with no keys for 10 s of wall-clock time:
//
//   LevelTimerPace/busy:0 alone, busy:1 beside a busy loop on the same
//   processor. Counters: pace = the level timer's fall / the wall
//   clock's time (1.0 is real time; the goal is within a few per cent),
//   fps = frames drawn per second of wall-clock time.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/support/scratch_folder.h"
#include "core/exit.h"
#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "host/host.h"
#include "platform/common/common_state.h"
#include "platform/common/game_links.h"
#include "platform/common/recording.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/entry.h"
#include "platform/pc/machine.h"
#include "shell/level.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "tests/support/headless_dos/headless_dos.h"
#include "world/level_state.h"

namespace {

constexpr const char* RECORDING = "shbench.rec";
constexpr int RECORDED_FRAMES = 300;

struct mode {
    int width, height, colours;
};
const mode modes[] = {{320, 200, 256}, {640, 480, 65536}};

std::string start_dir;

// A scratch folder with a copy of the files the level reads; what the
// game writes there (the recording, its error file) goes with it.
class scratch_data_folder {
public:
    explicit scratch_data_folder(const char* level_archive)
    {
        for (const char* name : {"main.wpr", level_archive, "vurda.gam", "vurda.cfg"})
            std::filesystem::copy_file(std::filesystem::path(VURDA_DEMO_DATA_DIR) / name, folder_.path() / name);
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    bench_scratch_folder folder_{"vurda_shell_bench"};
};

// The platform layer's view of the game, as vurda's main installs it.
void install_game_links()
{
    platform_game = {vurda_init,       vurda_deinit,     game_state_step,
                     game_state_shell, vidsys_lock_page, vidsys_unlock_page};
}

void machine_start(const mode& m, const scratch_data_folder& folder)
{
    headless_dos_start();
    vidsys_reset();
    install_game_links();
    // The first configured mode counts: vurda.cfg's R line is then ignored.
    vidsys_init_screen(m.width, m.height, m.colours, 0);
    start_dir = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.path());
}

void machine_stop()
{
    level_end_if_active();
    wpr_close(resource_state.main_archive);
    resource_state.main_archive = nullptr;
    vurda_deinit();
    exit_reset_guard();
    platform_dos_reset();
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
    const int until = state_machine.frame_counter + frames;
    while (state_machine.frame_counter < until)
        platform_game_frame();
}

void StartupToFirstFrame(benchmark::State& state)
{
    const mode& m = modes[state.range(0)];
    const scratch_data_folder folder("world0.wpr");
    for (auto _ : state) {
        state.PauseTiming();
        machine_start(m, folder);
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
    const scratch_data_folder folder("world0.wpr");
    machine_start(m, folder);
    game_start();
    std::snprintf(startup_flags.record_file_name, sizeof startup_flags.record_file_name, "%s", RECORDING);
    startup_flags.record_requested = 1;
    play_frames(RECORDED_FRAMES);
    RecordPlaybackDeinit();
    startup_flags.record_requested = 0;
    platform_common.playback_requested = 1;
    for (auto _ : state) {
        state.PauseTiming();
        state_machine.game_state = GAME_STATE_END_LEVEL;
        platform_game_frame();
        state.ResumeTiming();
        play_frames(RECORDED_FRAMES);
        state.PauseTiming();
        RecordPlaybackDeinit();
        state.ResumeTiming();
    }
    state.counters["fps"] =
        benchmark::Counter(double(RECORDED_FRAMES) * double(state.iterations()), benchmark::Counter::kIsRate);
    platform_common.playback_requested = 0;
    machine_stop();
}

constexpr double PLAY_SECONDS = 10.0;
constexpr int STEP_LIMIT = 10000;

// Pins this process to the processor it runs on and, when asked, starts
// a child that spins on the same processor until it is ended.
class busy_neighbour {
public:
    explicit busy_neighbour(bool busy)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(sched_getcpu(), &set);
        sched_getaffinity(0, sizeof saved_, &saved_);
        sched_setaffinity(0, sizeof set, &set);
        if (!busy)
            return;
        child_ = fork();
        if (child_ == 0) {
            volatile unsigned long spins = 0;
            for (;;)
                spins = spins + 1;
        }
    }
    ~busy_neighbour()
    {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        sched_setaffinity(0, sizeof saved_, &saved_);
    }
    busy_neighbour(const busy_neighbour&) = delete;
    busy_neighbour& operator=(const busy_neighbour&) = delete;

private:
    pid_t child_ = -1;
    cpu_set_t saved_{};
};

// The bonus level as the game starts it, in the data folder's own mode.
void start_bonus_level(const scratch_data_folder& folder)
{
    headless_dos_start(pc_card_default(), false);
    vidsys_reset();
    install_game_links();
    start_dir = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.path());
    char program[] = "vurda";
    char no_sound[] = "-S";
    char level[] = "bonus0";
    char* argv[] = {program, no_sound, level};
    vurda_init(3, argv);
    for (int i = 0; i < STEP_LIMIT && state_machine.game_state != GAME_STATE_PLAYING; ++i)
        platform_game_frame();
}

void LevelTimerPace(benchmark::State& state)
{
    busy_neighbour neighbour(state.range(0) != 0);
    const scratch_data_folder folder("bonus0.wpr");
    double timer_fall = 0, wall = 0;
    int frames = 0;
    for (auto _ : state) {
        try {
            start_bonus_level(folder);
        } catch (const platform_exit_landing&) {
            state.SkipWithError("the game ended while it started the level");
            machine_stop();
            break;
        }
        if (state_machine.game_state != GAME_STATE_PLAYING || level_state.level_timer < 0) {
            state.SkipWithError("the timed level did not start");
            machine_stop();
            break;
        }
        platform_game_frame();  // the first frame simulates the reset frame clock's 1/30 s
        const float timer_start = level_state.level_timer;
        const int frame_start = state_machine.frame_counter;
        const auto wall_start = std::chrono::steady_clock::now();
        double elapsed = 0;
        while (elapsed < PLAY_SECONDS && state_machine.game_state == GAME_STATE_PLAYING) {
            platform_game_frame();
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        }
        timer_fall += double(timer_start - level_state.level_timer);
        wall += elapsed;
        frames += state_machine.frame_counter - frame_start;
        machine_stop();
    }
    state.counters["pace"] = wall > 0 ? timer_fall / wall : 0;
    state.counters["fps"] = wall > 0 ? frames / wall : 0;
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
BENCHMARK(LevelTimerPace)->Arg(0)->Arg(1)->ArgName("busy")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
