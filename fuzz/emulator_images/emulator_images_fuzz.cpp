// The emulator's images: the input is a binary-load file, loaded over the
// demo's RAM image under our OS image (both read by the image loader from
// the build's data), and the machine then runs a few frames from its
// reset vector through the emulator's own scanline loop. A slice that
// stops at the monitor's break address ends the run instead of entering
// the monitor, so the monitor is never reached, whatever the input's code
// does.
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

struct break_reached {};

void end_at_break() { throw break_reached{}; }

void run(std::span<const uint8_t> input)
{
    emu_state_reset();
    emu_break_hook = end_at_break;
    load_rom_ram_images();
    load_binary_segments(input);
    hw_init();
    cpu_regs.A = cpu_regs.X = cpu_regs.Y = cpu_regs.S = 0xFF;
    cpu_regs.PC = mem_word(0xFFFC);
    for (int frame = 0; frame < FRAMES; ++frame) {
        while (!emu_scanline_step()) {
        }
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
    } catch (const break_reached&) {
    }
    return 0;
}
