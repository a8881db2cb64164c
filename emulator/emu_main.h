// The emulator's entry point, its fixed options, the run-time state of
// the scanline loop and the buffers it owns.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace emu {

struct emu_option_set {
    int cartridge = 0;           // 16 KB cartridge at $8000-$BFFF
    int break_address = 0xFFFF;  // the CPU stops before this PC (monitor)
    int frame_skip = 1;          // present every this many frames
    int extended_ram = 0;        // four extra 16 KB banks switched by PORTB
    int os_type = 1;             // 1: 10 KB OS at $D800-$FFFF; 0: 16 KB OS switched by PORTB
    int basic = 0;               // 8 KB ROM at $A000-$BFFF
    int unchained_display = 0;   // presentation mode of the display
    int sound_mode = 1;          // 0 off, 1 auto-initialising DMA, other: single-cycle
};

constexpr uint8_t PENDING_NMI = 1;
constexpr uint8_t PENDING_IRQ = 2;

constexpr int OS_IMAGE_SIZE = 16384;
constexpr int ROM_IMAGE_SIZE = 16384;
constexpr int UNDER_OS_SIZE = 16384;
constexpr int UNDER_BASIC_SIZE = 8192;
constexpr int XRAM_BANK_SIZE = 16384;
constexpr int XRAM_BANKS = 4;

// The machine's run-time state: options, the loop's state and the images
// and stores it owns. The member initialisers are the state of a fresh
// start, which emu_state_reset restores.
struct emu_machine {
    emu_option_set emu_options;

    // Run-time state of the loop.
    int scanline = -1;
    int cpu_budget = 0;     // cycles left in the current slice (signed)
    int wsync_pending = 0;  // a WSYNC store ended the slice early
    uint8_t pending_interrupts = 0;
    uint8_t emu_running = 1;
    int draw_this_frame = emu_option_set{}.frame_skip;
    int pace_count = 0;
    int frame_tick = 0;
    int frame_count = 1;
    long start_time = 0;  // whole seconds

    std::array<uint8_t, OS_IMAGE_SIZE> os_image{};
    std::array<uint8_t, ROM_IMAGE_SIZE> rom_image{};
    std::array<uint8_t, UNDER_OS_SIZE> under_os_store{};
    std::array<uint8_t, UNDER_BASIC_SIZE> under_basic_store{};
    std::array<uint8_t, 0x10000> mem_snapshot{};
    std::vector<uint8_t> xram_banks;  // only with extended RAM
    std::vector<uint8_t> xram_main;
};

// The one machine. The scanline loop and the chips read it directly: it
// is a plain global so that each access costs no call.
extern emu_machine emu_state;

// Scanlines per frame: 0 to 312.
constexpr int LAST_SCANLINE = 312;
constexpr int CPU_SLICE = 42;
constexpr int CPU_WSYNC_SLICE = 20;

// The program: brings the PC side up, loads the images, runs the loop,
// restores the PC. Returns the process exit status.
int emu_main();

// Called when the CPU stops at the break address; empty, the monitor is
// entered. A seam for the fuzz target, which ends its run there; no reset
// touches it.
extern void (*emu_break_hook)();

// Runs scanlines while emu_running is set.
void emu_loop();

// One scanline of the loop (delivery, CPU slices, keys, scanline step);
// returns true when it was the last line of a frame.
bool emu_scanline_step();

// The end of a frame: pacing (when asked), joystick, presentation.
void emu_frame_end(bool pace);

// The whole machine as at a fresh start: emu_state, the address space,
// the CPU, the chips, the video, the PC side (keyboard, joystick), the
// drives and the serial bus, the host device and the sound. Used by
// emu_main (before the PC side is opened) and by tests.
void emu_state_reset();

}  // namespace emu
