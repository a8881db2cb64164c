// Frames emulated per second, headless and unpaced: the demo program,
// and an idle machine showing a full text screen (our OS without a
// program). Each frame is 313 scanlines with drawing and presentation
// to the PC's video memory, as in the emulator's own loop without the
// timer-tick pacing. Goal: 25,000 frames per second (500 times the
// 50 Hz machine); with sound on, 40,000. With sound, 20 ms of machine time
// pass after each frame, so that the Sound Blaster's interrupt fills
// its blocks from the POKEY generator as it does at full speed: every
// frame then carries 20 ms of sound (the machine's own rate, 800 times
// real time at 40,000 frames/s). The "real-time sound" variant lets the
// PC's clock move 25 us a frame, the time a frame has at 40,000 frames/s,
// so sound is made at the rate it is heard while the machine runs unpaced.
//
// The 6502 core alone: cycles per second on a program that never waits
// (arithmetic, indexed and indirect loads and stores, a subroutine call),
// run in slices of a million cycles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/pokey_sound.h"
#include "host/host.h"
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
    if (!demo_program)
        std::memset(memory.mem, 0, RAM_IMAGE_SIZE);
    hw_init();
    cpu_regs.A = cpu_regs.X = cpu_regs.Y = cpu_regs.S = 0xFF;
    cpu_regs.PC = mem_word(0xFFFC);
}

void run_frames(benchmark::State& state, uint64_t machine_ns_per_frame = 0)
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
        if (machine_ns_per_frame)
            pc_advance_time(machine_ns_per_frame);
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

void demo_with_sound(benchmark::State& state, uint64_t machine_ns_per_frame)
{
    machine_start(true);
    ::setenv("BLASTER", "A220 I5 D1", 1);
    sound_open();
    // A steady tone on two channels and noise on a third.
    pokey_snd_write(0, 0x40, 0, 64);
    pokey_snd_write(1, 0xA8, 0, 64);
    pokey_snd_write(6, 0x80, 0, 64);
    pokey_snd_write(7, 0xA6, 0, 64);
    pokey_snd_write(4, 0x30, 0, 64);
    pokey_snd_write(5, 0x04, 0, 64);
    run_frames(state, machine_ns_per_frame);
    sound_close();
}

void BM_DemoProgramFramesWithSound(benchmark::State& state) { demo_with_sound(state, 20'000'000); }
BENCHMARK(BM_DemoProgramFramesWithSound)->MinTime(2.0);

void BM_DemoProgramFramesWithRealTimeSound(benchmark::State& state) { demo_with_sound(state, 25'000); }
BENCHMARK(BM_DemoProgramFramesWithRealTimeSound)->MinTime(2.0);

// LDX #0 / LDY #0 / loop: TXA, ADC $80, STA $80, EOR $3000,X, STA $3000,X,
// LDA ($82),Y, ROL A, STA ($82),Y, INY, INX, BNE loop / JSR $2020 /
// JMP loop; at $2020: INC $84, RTS.  ($82) points at $3100.
constexpr uint8_t busy_program[] = {
    0xA2, 0x00, 0xA0, 0x00, 0x8A, 0x65, 0x80, 0x85, 0x80, 0x5D, 0x00, 0x30, 0x9D, 0x00, 0x30, 0xB1,
    0x82, 0x2A, 0x91, 0x82, 0xC8, 0xE8, 0xD0, 0xEC, 0x20, 0x20, 0x20, 0x4C, 0x04, 0x20, 0xEA, 0xEA,
    0xE6, 0x84, 0x60,
};

void BM_CpuCycles(benchmark::State& state)
{
    machine_start(false);
    std::memcpy(memory.mem + 0x2000, busy_program, sizeof busy_program);
    memory.mem[0x82] = 0x00;
    memory.mem[0x83] = 0x31;
    cpu_regs.PC = 0x2000;
    constexpr int slice = 1'000'000;
    double cycles = 0;
    for (auto _ : state) {
        emu_state.cpu_budget = slice;
        cpu_run();
        cycles += double(slice - emu_state.cpu_budget);
    }
    if (memory.mem[0x84] == 0)
        state.SkipWithError("the program never reached its subroutine");
    state.counters["cycles_per_second"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CpuCycles)->MinTime(2.0);

void BM_IdleTextScreenFrames(benchmark::State& state)
{
    machine_start(false);
    run_frames(state);
}
BENCHMARK(BM_IdleTextScreenFrames)->MinTime(2.0);

}  // namespace
