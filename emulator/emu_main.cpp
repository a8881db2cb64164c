// Start-up, the scanline loop and shut-down of the emulator.
#include "emulator/emu_main.h"

#include <cstdio>
#include <string>

#include "emulator/chips/chip_regs.h"
#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_exit.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/os/host_device.h"
#include "emulator/pc/pc_side.h"
#include "emulator/pokey_sound.h"
#include "emulator/video/antic.h"
#include "emulator/video/frame_buffer.h"
#include "emulator/video/video_state.h"
#include "host/host.h"
#include "platform/pc/end_screen.h"

namespace emu {

emu_machine emu_state;
void (*emu_break_hook)() = nullptr;

namespace {

void break_check()
{
    // A machine on its way out (F3 or a quit request, also from within
    // the monitor) enters the monitor no more.
    if (!emu_state.emu_running || cpu_regs.PC != (emu_state.emu_options.break_address & 0xFFFF))
        return;
    if (emu_break_hook)
        emu_break_hook();
    else
        monitor_enter();
}

// True when the program waited the whole slice in a jump to itself.
bool cpu_slice(int budget)
{
    emu_state.cpu_budget = budget;
    const bool waited = cpu_run();
    break_check();
    return waited;
}

// A fatal end: its reason on standard error, and on the text screen too,
// in a window until the user answers (the PC side is down by then).
int fatal_end(const std::string& message, int code)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    pc_end_screen_show(message);
    return code;
}

}  // namespace

void emu_state_reset()
{
    emu_state = emu_machine{};
    memory_reset();
    cpu_regs = {};
    chip_regs_reset();
    video_reset();
    key_ring_reset();
    joystick_reset();
    disk_drives_reset();
    hdev_reset();
    sound_reset();
}

bool emu_scanline_step()
{
    ++emu_state.scanline;

    if (emu_state.pending_interrupts & PENDING_NMI)
        cpu_nmi();
    else if (emu_state.pending_interrupts & PENDING_IRQ)
        cpu_irq();

    // Two slices of 42 cycles; a WSYNC store ends the slice in progress
    // and the line finishes with one slice of 20.
    if (!emu_state.wsync_pending) {
        const bool waited = cpu_slice(CPU_SLICE);
        if (!emu_state.wsync_pending) {
            random_step();
            // A program that waited the whole first slice in a jump to
            // itself waits the second the same way, leaving the same budget.
            if (!waited)
                cpu_slice(CPU_SLICE);
        }
    }
    random_step();
    if (emu_state.wsync_pending) {
        emu_state.wsync_pending = 0;
        cpu_slice(CPU_WSYNC_SLICE);
    }

    speaker_tick();
    if (key_ring.key_pending)
        key_event();
    antic_scanline(emu_state.scanline);
    return emu_state.scanline == LAST_SCANLINE;
}

void emu_frame_end(bool pace)
{
    if (pace) {
        if (emu_state.pace_count == 2) {
            wait_frame_tick();
            emu_state.frame_tick = 0;
            emu_state.pace_count = 0;
        } else {
            ++emu_state.pace_count;
        }
    }
    if (joystick.present)
        joy_update();
    if (--emu_state.draw_this_frame == 0) {
        emu_state.draw_this_frame = emu_state.emu_options.frame_skip;
        frame_present();
        frame_buffers_swap();
    }
    emu_state.scanline = -1;
    ++emu_state.frame_count;
    if (host_quit_requested())
        emu_state.emu_running = 0;
}

void emu_loop()
{
    emu_state.draw_this_frame = emu_state.emu_options.frame_skip;
    while (emu_state.emu_running) {
        if (emu_scanline_step())
            emu_frame_end(true);
    }
}

int emu_main()
{
    console_write("\nVantu!  ATARI 8-bit Emulator.\n");
    emu_state_reset();  // the drive table empty: images come from the monitor
    hdev_folder_prepare(host_data_folder());
    // What a save killed part way left; the old images are whole.
    hdev_remove_unfinished_save(RAM_IMAGE_FILE);
    hdev_remove_unfinished_save(JOYSTICK_CONFIG_FILE);
    // The images are read before the PC side takes the keyboard: a
    // missing or faulty one ends the run with its reason at once.
    try {
        load_rom_ram_images();
    } catch (const emu_exit& e) {
        return fatal_end(e.message, e.code);
    }

    if (joy_detect()) {
        console_write("\nPC-joystick detected.\n");
        joy_read();
        joystick.present = 1;
        joystick.centre_x = joystick.x;
        joystick.centre_y = joystick.y;
    }

    sound_open();
    if (display_open() != 0) {
        sound_close();
        return fatal_end("Display couldn't be opened!", 1);
    }

    int status = 0;
    std::string fatal_message;
    try {
        hw_init();
        cpu_regs.A = cpu_regs.X = cpu_regs.Y = cpu_regs.S = 0xFF;
        cpu_regs.PC = mem_word(0xFFFC);
        emu_state.start_time = clock_seconds();
        emu_loop();
    } catch (const emu_exit& e) {
        // A cold reset's images: the reason first, before the shut-down.
        std::fprintf(stderr, "%s\n", e.message.c_str());
        std::fflush(stderr);
        fatal_message = e.message;
        status = e.code;
    }
    display_close();
    sound_close();
    pc_end_screen_show(fatal_message);
    return status;
}

}  // namespace emu
