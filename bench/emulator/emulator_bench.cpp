// Frames emulated per second, headless and unpaced: the demo program,
// and an idle machine showing a full text screen (our OS without a
// program). Each frame is 313 scanlines with drawing and presentation
// to the PC's video memory, as in the emulator's own loop without the
// timer-tick pacing. Goal: 25,000 frames per second (500 times the
// 50 Hz machine).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "platform/host/host.h"
#include "platform/pc/machine.h"

namespace {

using namespace emu;

void machine_start(bool demo_program)
{
    pc_machine_config config = pc_machine_config_from_environment();
    host_headless_options options;
    options.virtual_clock = true;
    config.host = host_create_headless(options);
    pc_machine_init(config);

    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(EMU_DATA_DIR);
    emu_state_reset();
    load_rom_ram_images();
    std::filesystem::current_path(here);
    if (!demo_program) std::memset(mem, 0, RAM_IMAGE_SIZE);
    hw_init();
    cpu_regs.A = cpu_regs.X = cpu_regs.Y = cpu_regs.S = 0xFF;
    cpu_regs.PC = mem_word(0xFFFC);
}

void run_frames(benchmark::State& state)
{
    // Settle: the program's start-up happens before the measurement.
    for (int f = 0; f < 50; ++f) {
        while (!emu_scanline_step()) {
        }
        emu_frame_end(false);
    }
    for (auto _ : state) {
        while (!emu_scanline_step()) {
        }
        emu_frame_end(false);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoProgramFrames(benchmark::State& state)
{
    machine_start(true);
    run_frames(state);
}
BENCHMARK(BM_DemoProgramFrames)->MinTime(2.0);

void BM_IdleTextScreenFrames(benchmark::State& state)
{
    machine_start(false);
    run_frames(state);
}
BENCHMARK(BM_IdleTextScreenFrames)->MinTime(2.0);

} // namespace
