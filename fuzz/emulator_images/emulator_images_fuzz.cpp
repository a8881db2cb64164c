// The emulator's images: the input is a binary-load file, loaded over the
// demo's RAM image under our OS image (both read by the image loader from
// the build's data), and the machine then runs a few frames from its
// reset vector. A slice that stops at the monitor's break address ends
// the run instead of entering the monitor, so the monitor is never
// reached, whatever the input's code does.
#include <cstdio>
#include <filesystem>
#include <span>

#include "emulator/chips/chip_regs.h"
#include "emulator/cpu/cpu.h"
#include "emulator/emu_exit.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/pc/pc_side.h"
#include "emulator/pokey_sound.h"
#include "emulator/video/antic.h"
#include "emulator/video/frame_buffer.h"
#include "fuzz/support/fuzz_support.h"

using namespace emu;

namespace {

constexpr int FRAMES = 4;

// One slice of the CPU; false when it stopped at the break address.
bool slice(int budget)
{
    emu_state.cpu_budget = budget;
    cpu_run();
    return cpu_regs.PC != (emu_state.emu_options.break_address & 0xFFFF);
}

// The scanline loop's line, with the break check ending the run.
bool scanline_step(bool& frame_done)
{
    ++emu_state.scanline;
    if (emu_state.pending_interrupts & PENDING_NMI)
        cpu_nmi();
    else if (emu_state.pending_interrupts & PENDING_IRQ)
        cpu_irq();
    if (!emu_state.wsync_pending) {
        if (!slice(CPU_SLICE))
            return false;
        if (!emu_state.wsync_pending) {
            random_step();
            if (!slice(CPU_SLICE))
                return false;
        }
    }
    random_step();
    if (emu_state.wsync_pending) {
        emu_state.wsync_pending = 0;
        if (!slice(CPU_WSYNC_SLICE))
            return false;
    }
    speaker_tick();
    if (key_ring.key_pending)
        key_event();
    antic_scanline(emu_state.scanline);
    frame_done = emu_state.scanline == LAST_SCANLINE;
    return true;
}

void run(std::span<const uint8_t> input)
{
    emu_state_reset();
    load_rom_ram_images();
    load_binary_segments(input);
    hw_init();
    cpu_regs.A = cpu_regs.X = cpu_regs.Y = cpu_regs.S = 0xFF;
    cpu_regs.PC = mem_word(0xFFFC);
    for (int frame = 0; frame < FRAMES; ++frame) {
        bool done = false;
        while (!done)
            if (!scanline_step(done))
                return;
        frame_buffers_swap();
        emu_state.scanline = -1;
        ++emu_state.frame_count;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    static const bool copied = [] {
        for (const char* name : {OS_IMAGE_FILE, RAM_IMAGE_FILE})
            std::filesystem::copy_file(std::filesystem::path(VURDA_DATA_DIR) / name, name,
                                       std::filesystem::copy_options::overwrite_existing);
        return true;
    }();
    (void)copied;
    try {
        run({data, size});
    } catch (const emu_exit&) {
    }
    return 0;
}
