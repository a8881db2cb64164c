// The emulator's PC side: the mode-13h display with the machine's palette,
// presentation of finished frames, the keyboard and timer interrupts,
// PC keys turned into console keys, joystick directions, fire, reset and
// quit, and the analog joystick with its calibration file joy.cfg.
#pragma once

#include <array>
#include <cstdint>

namespace emu {

constexpr const char* JOYSTICK_CONFIG_FILE = "joy.cfg";
constexpr int KEY_RING_SIZE = 128;
constexpr int KEY_DOWN_SIZE = 130;

// The palette: index = the machine's colour byte, 0xRRGGBB.
extern const std::array<uint32_t, 256> machine_palette;

struct keyboard_ring {
    uint8_t codes[KEY_RING_SIZE];
    int write_index;
    int read_index;
    int key_pending;
    uint8_t key_down[KEY_DOWN_SIZE];  // held on the PC's keyboard
    // Pressed for the machine: the press taken from the ring, the release
    // not yet (a tapped key stays so for a whole frame).
    uint8_t machine_down[KEY_DOWN_SIZE];
    // Scanlines the ring still waits after a tapped key's press.
    int tap_lines_left;
};
extern keyboard_ring key_ring;

struct joystick_state {
    int present;
    int x, y;              // loop counts of the last read
    uint8_t buttons;       // bits 4-7 of the last read, 1 = released
    int calibration_mode;  // set by writes to $D100
    int previous_mode;     // calibration mode at the previous update
    int centre_x, centre_y;
    int xmin, xmax, ymin, ymax;
    int left, right, up, down;  // thresholds
    int configured;             // thresholds came from joy.cfg or a calibration
};
extern joystick_state joystick;

// 0, or -1 after printing the reason.
int display_open();
void display_close();
void monitor_enter();
void frame_present();
void palette_load();
void key_event();
bool joy_detect();
void joy_read();
void joy_update();
// The thresholds of joy.cfg (left right up down), when it has them.
void joystick_config_read();

// The interrupt handlers (interrupt 9 and interrupt 8).
void kbd_irq();
void frame_tick_irq();

// Appends a scan code as the keyboard handler does (typematic repeats of
// a held key are dropped; a full ring drops the code).
void key_ring_put(uint8_t code);
void key_ring_reset();
void joystick_reset();

// Calls the timer handler that was installed before ours (the BIOS tick).
void timer_chain_call();

// Waits for the timer tick (the pacing point of the main loop).
void wait_frame_tick();

// Whole seconds of the PC's clock (the speed measurement's start time).
long clock_seconds();

// The host asked to close the window.
bool host_quit_requested();

// Teletype output on the PC's text screen at the BIOS cursor, scrolling
// at the bottom.
void text_screen_write(const char* text);
// The console's output (the start's lines, the monitor): the text screen,
// and standard output, where a headless run's is read.
void console_write(const char* text);

}  // namespace emu
