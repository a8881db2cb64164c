// The display: mode 13h with the machine's palette, the finished frame's
// visible part copied to video memory where it changed, and the switch
// to text mode and back around the monitor.
#include <cstdio>
#include <cstring>

#include "emulator/emu_main.h"
#include "emulator/monitor.h"
#include "emulator/pc/pc_side.h"
#include "emulator/pokey_sound.h"
#include "emulator/video/frame_buffer.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"

namespace emu {

namespace {

constexpr uint32_t VIDEO_MEMORY = 0xA0000;
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr int FIRST_VISIBLE_ROW = 24;  // scanline 32
constexpr int FIRST_VISIBLE_COLUMN = 32;

pc_interrupt_handler saved_keyboard_vector = nullptr;
pc_interrupt_handler saved_timer_vector = nullptr;

void wait_ms(int ms)
{
    const uint64_t until = pc_time_ns() + uint64_t(ms) * 1'000'000u;
    while (pc_time_ns() < until)
        pc_idle();
}

bool set_video_mode(int mode)
{
    pc_real_mode_regs regs;
    regs.eax = uint32_t(mode);
    return pc_dpmi_real_mode_interrupt(0x10, regs);
}

void handlers_install()
{
    pc_disable_interrupts();
    saved_keyboard_vector = pc_get_vector(9);
    saved_timer_vector = pc_get_vector(8);
    pc_set_vector(9, kbd_irq);
    pc_set_vector(8, frame_tick_irq);
    pc_enable_interrupts();
}

void handlers_remove()
{
    pc_disable_interrupts();
    uint8_t b = inp(0x61);
    outp(0x61, uint8_t(b | 0x80));
    outp(0x61, b);
    outp(0x20, 0x20);
    if (saved_keyboard_vector)
        pc_set_vector(9, saved_keyboard_vector);
    if (saved_timer_vector)
        pc_set_vector(8, saved_timer_vector);
    saved_keyboard_vector = saved_timer_vector = nullptr;
    pc_enable_interrupts();
}

}  // namespace

void timer_chain_call()
{
    if (saved_timer_vector)
        saved_timer_vector();
}

int display_open()
{
    video.frame_current = 0;
    video.frame_buffer = video.frame_buffers[0];
    frame_buffers_clear();
    std::memset(key_ring.key_down, 0, sizeof key_ring.key_down);
    joystick_config_read();

    wait_ms(3000);
    if (!set_video_mode(0x13) || !pc_linear_ptr(VIDEO_MEMORY, SCREEN_WIDTH * SCREEN_HEIGHT)) {
        std::fprintf(stderr, "The VGA mode 13h cannot be set.\n");
        return -1;
    }
    palette_load();
    wait_ms(800);
    handlers_install();
    return 0;
}

// The PC's own handlers come back before the wait: while ours are in,
// a headless run without keys to come counts the wait as one for keys.
void display_close()
{
    handlers_remove();
    set_video_mode(0x03);
    wait_ms(500);
}

void monitor_enter()
{
    wait_ms(500);
    handlers_remove();
    sound_mute();
    set_video_mode(0x03);
    mon_command_loop();
    set_video_mode(0x13);
    palette_load();
    frame_buffers_clear();
    sound_unmute();
    wait_ms(800);
    handlers_install();
}

void palette_load()
{
    outp(0x3C8, 0);
    for (uint32_t rgb : machine_palette) {
        outp(0x3C9, uint8_t((rgb >> 16) >> 2));
        outp(0x3C9, uint8_t(((rgb >> 8) & 0xFF) >> 2));
        outp(0x3C9, uint8_t((rgb & 0xFF) >> 2));
    }
}

void frame_present()
{
    uint8_t* screen = pc_linear_ptr(VIDEO_MEMORY, SCREEN_WIDTH * SCREEN_HEIGHT);
    if (!screen)
        return;
    const uint8_t* now = video.frame_buffers[video.frame_current];
    const uint8_t* shown = video.frame_buffers[video.frame_current ^ 1];
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const int offset = (FIRST_VISIBLE_ROW + y) * FRAME_WIDTH + FIRST_VISIBLE_COLUMN;
        // Most rows of most frames are unchanged.
        if (std::memcmp(now + offset, shown + offset, SCREEN_WIDTH) == 0)
            continue;
        // The screen holds the shown frame, so the whole row can go.
        std::memcpy(screen + y * SCREEN_WIDTH, now + offset, SCREEN_WIDTH);
    }
}

long clock_seconds() { return long(pc_time_ns() / 1'000'000'000u); }

bool host_quit_requested() { return pc_host().quit_requested(); }

}  // namespace emu
