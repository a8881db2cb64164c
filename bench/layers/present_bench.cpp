// Frames per second of the card's presentation path: video memory of a
// 640x480 16-bit mode (linear frame buffer or banked window) converted
// and handed to the headless host; and the cost of a poll point.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/pc/dpmi.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "platform/pc/tsc.h"
#include "platform/pc/video.h"

namespace {

void start_machine(std::uint16_t mode)
{
    host_headless_options options;
    options.virtual_clock = true;
    pc_machine_config config;
    config.host = host_create_headless(options);
    pc_machine_init(config);
    pc_real_mode_regs regs;
    regs.eax = 0x4F02;
    regs.ebx = mode;
    pc_dpmi_real_mode_interrupt(0x10, regs);
    std::uint8_t* memory = pc_video_memory();
    for (int i = 0; i < 640 * 480; ++i) {
        std::uint16_t v = static_cast<std::uint16_t>(i * 2654435761u >> 16);
        std::memcpy(memory + i * 2, &v, 2);
    }
}

void present_640x480x16(benchmark::State& state, std::uint16_t mode)
{
    start_machine(mode);
    for (auto _ : state) {
        pc_video_present();
        benchmark::DoNotOptimize(pc_host().last_frame().rgb.data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    pc_machine_shutdown();
}

// One poll point: a port read of the input status (the retrace wait's loop).
void port_read(benchmark::State& state)
{
    start_machine(0x4111);
    for (auto _ : state)
        benchmark::DoNotOptimize(inp(0x3DA));
    pc_machine_shutdown();
}

void tsc_read(benchmark::State& state)
{
    start_machine(0x4111);
    for (auto _ : state)
        benchmark::DoNotOptimize(pc_read_tsc());
    pc_machine_shutdown();
}

}  // namespace

BENCHMARK(port_read);
BENCHMARK(tsc_read);
BENCHMARK_CAPTURE(present_640x480x16, linear, std::uint16_t{0x4111})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(present_640x480x16, banked, std::uint16_t{0x0111})->Unit(benchmark::kMillisecond);
