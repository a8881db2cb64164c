// Inside the Windows layer: the one system record and the operations the
// layer's files offer each other. Only this folder's files include it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/key_wait.h"
#include "platform/win32/desktop.h"
#include "platform/win32/files.h"
#include "platform/win32/keyboard_device.h"
#include "platform/win32/surfaces.h"
#include "platform/win32/system.h"
#include "platform/win32/window.h"

struct win32_window {
    std::string class_name;
    std::string title;
    win32_window_proc proc = nullptr;
    uint32_t style = 0;
    bool minimised = false;
    bool destroyed = false;
};

struct win32_registered_class {
    std::string name;
    win32_window_proc proc = nullptr;
    uint32_t style = 0;
    int icon = 0;
};

struct win32_cursor {
    int hot_x = 0;
    int hot_y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> and_mask;
    std::vector<uint8_t> xor_mask;
    bool arrow = false;
};

struct surf_palette {
    surf_palette_entry entries[256];
    uint32_t caps = 0;
    int references = 1;  // the program's, and one per surface it is set on
};

struct surf_surface {
    surf_description description;  // memory null while unlocked
    std::vector<uint8_t> pixels;
    bool locked = false;
    bool lost = false;
    bool video_memory = false;
    surf_surface* back_buffer = nullptr;  // a flipping primary's
    surf_surface* owner = nullptr;        // a back buffer's primary
    surf_palette* palette = nullptr;
    int mode_serial = 0;  // the display mode it was made in
};

struct surf_display {
    uint32_t cooperative_level = 0;
    win32_window* window = nullptr;
    int width = 0;
    int height = 0;
    int bits = 0;
    int mode_serial = 0;
    bool desktop_shown = true;
    int presents = 0;
    std::vector<std::unique_ptr<surf_surface>> surfaces;
    std::vector<std::unique_ptr<surf_palette>> palettes;
};

struct keydev_device {
    keydev_id product;
    win32_window* window = nullptr;
    uint32_t cooperative_level = 0;
    bool format_set = false;
    uint32_t buffer_size = 0;
    bool acquired = false;
    bool input_lost = false;
    bool overflowed = false;
    std::deque<keydev_item> buffer;
    uint8_t down[256] = {};
    uint32_t sequence = 0;
};

struct keydev_input {
    std::vector<std::unique_ptr<keydev_device>> devices;
};

struct win32_serial_port {
    win32_comm_state state;
};

struct win32_system {
    win32_config config;
    std::shared_ptr<host_backend> host;
    bool finished = false;
    uint32_t last_error = 0;
    struct switched_failure {
        int32_t code;
        int times;
        int after;
    };
    std::map<std::string, switched_failure> failures;

    // Windows and the queue.
    std::vector<win32_registered_class> classes;
    std::vector<std::unique_ptr<win32_window>> windows;
    std::deque<win32_message> queue;
    bool quit_posted = false;
    int quit_code = 0;
    win32_window* foreground = nullptr;
    bool focused = true;
    bool host_focused = true;  // the host's focus at the last poll
    bool close_sent = false;
    int system_menu_openings = 0;
    bool alt_alone = false;  // Alt went down and nothing else since
    int scancode_prefix = 0;
    std::function<void()> idle_hook;

    // Desktop.
    std::vector<win32_message_box_record> boxes;
    std::vector<std::unique_ptr<win32_cursor>> cursors;
    const win32_cursor* cursor = nullptr;
    int cursor_count = 0;

    // Counter.
    bool counter_fake = false;
    bool counter_missing = false;
    uint64_t counter_value = 0;
    uint64_t counter_step = 0;
    uint64_t counter_last_read_ns = UINT64_MAX;  // host time at the last read
    uint64_t counter_waiting_cost_ns = 0;        // of the last read that found nothing new

    // Files.
    std::map<intptr_t, win32_serial_port> serial_ports;  // by descriptor

    // Display surfaces.
    surf_options surface_options;
    std::unique_ptr<surf_display> display;

    // Keyboard devices.
    std::vector<keydev_instance> attached_devices;
    std::vector<std::unique_ptr<keydev_input>> inputs;

    // Keys waited for in vain: the program's replay query, and where its
    // last playback ended.
    host_key_wait key_wait;
};

// The system, started on first use.
win32_system& win32_state();

// Sends a message to a window procedure (null window: nothing).
intptr_t win32_call_proc(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam);
// A key transition from the host: to the acquired keyboard devices, and
// as key messages to the foreground window.
void keydev_receive(int code, bool pressed, uint32_t time_ms);
// Keys wait in the buffer of a keyboard device.
bool keydev_keys_buffered();
// A program that waits for keys (it reads its keyboard device, or waits
// for messages): once the headless host's input has ended (or holds at a
// wait the program's screen cannot end), nothing waits in a device's
// buffer and the grace has passed, the run ends with status 3; so it does
// once the script has held at a wait line for ten minutes.
void win32_end_if_keys_never_come();
// Focus changes seen by the devices and the display.
void keydev_focus_lost();
void surf_focus_lost();
// Shows the front surface through the host.
void surf_present(surf_display& display);
