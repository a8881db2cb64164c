// The analog joystick on the game port: detection, reading by counting
// the one-shots, the calibration the emulated program drives through
// $D100 and keeps in joy.cfg, and PORTA and TRIG0 from the stick.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/whole_number.h"
#include "emulator/chips/chip_regs.h"
#include "emulator/memory_map.h"
#include "emulator/os/host_device.h"
#include "emulator/pc/pc_side.h"
#include "host/data_files.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/ports.h"

namespace emu {

joystick_state joystick;

namespace {

constexpr uint16_t GAME_PORT = 0x201;

// Keys that take the joystick over while held.
constexpr uint8_t joystick_keys[] = {0x1D, 0x48, 0x4B, 0x4D, 0x50, 0x52, 0x61, 0x72, 0x75, 0x77};

}  // namespace

void joystick_config_read()
{
    std::FILE* f = host_fopen(JOYSTICK_CONFIG_FILE, "r");
    if (!f)
        return;
    hdev_protect(f);
    char text[160] = "";
    const size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[got] = '\0';
    // Four numbers of the int range, else the calibration is not taken.
    int limits[4];
    const char* at = text;
    for (int& limit : limits) {
        const whole_number_read read = whole_number_at(at, INT_MIN, INT_MAX);
        if (!read.in_range)
            return;
        limit = int(read.value);
        at = read.end;
    }
    joystick_state& j = joystick;
    j.left = limits[0], j.right = limits[1], j.up = limits[2], j.down = limits[3];
    j.configured = 1;
}

namespace {

// Read at the next start; a save that fails keeps the old calibration.
void calibration_write()
{
    const joystick_state& j = joystick;
    char text[160];
    const int length = std::snprintf(text, sizeof text, "%d %d %d %d\n%d %d\n%d %d %d %d\n", j.left, j.right,
                                     j.up, j.down, j.centre_x, j.centre_y, j.xmin, j.xmax, j.ymin, j.ymax);
    hdev_save_image(JOYSTICK_CONFIG_FILE, std::string_view(text, size_t(length)));
}

void calibration_step()
{
    joystick_state& j = joystick;
    if (!j.previous_mode) {
        j.centre_x = j.x;
        j.centre_y = j.y;
        j.xmin = j.x - 15;
        j.xmax = j.x + 15;
        j.ymin = j.y - 15;
        j.ymax = j.y + 15;
    }
    if (j.x < j.xmin)
        j.xmin = j.x;
    if (j.x > j.xmax)
        j.xmax = j.x;
    if (j.y < j.ymin)
        j.ymin = j.y;
    if (j.y > j.ymax)
        j.ymax = j.y;
    j.left = j.xmin + (j.centre_x - j.xmin) / 4;
    j.right = j.xmax - (j.xmax - j.centre_x) / 4;
    j.up = j.ymin + (j.centre_y - j.ymin) / 4;
    j.down = j.ymax - (j.ymax - j.centre_y) / 4;
    j.configured = 1;
}

}  // namespace

void joystick_reset()
{
    std::memset(&joystick, 0, sizeof joystick);
    joystick.buttons = 0xF0;
}

bool joy_detect()
{
    pc_disable_interrupts();
    outp(GAME_PORT, 0);
    bool found = false;
    for (int i = 0; i < 65535 && !found; ++i)
        if (!(inp(GAME_PORT) & 1))
            found = true;
    pc_enable_interrupts();
    return found;
}

void joy_read()
{
    pc_disable_interrupts();
    outp(GAME_PORT, 0);
    int x = 0, y = 0;
    uint8_t v = 0xFF;
    for (int i = 0; i < 65536; ++i) {
        v = inp(GAME_PORT);
        x += v & 1;
        y += (v >> 1) & 1;
        if (!(v & 3))
            break;
    }
    joystick.x = x;
    joystick.y = y;
    joystick.buttons = v & 0xF0;
    pc_enable_interrupts();
}

void joy_update()
{
    // A joystick key held on the keyboard, or still pressed for the
    // machine (a tap holds for a whole frame), keeps the stick out.
    for (uint8_t key : joystick_keys)
        if (key_ring.key_down[key] || key_ring.machine_down[key])
            return;

    joy_read();
    joystick_state& j = joystick;
    if (joystick.calibration_mode) {
        calibration_step();
    } else if (j.previous_mode) {
        calibration_write();
    }
    j.previous_mode = joystick.calibration_mode;

    // Without thresholds (no joy.cfg, no calibration yet) the stick
    // reports no direction.
    uint8_t porta = chip_regs.PORTA | 0x0F;
    if (j.configured) {
        if (j.y < j.up)
            porta &= uint8_t(~0x01);
        if (j.y > j.down)
            porta &= uint8_t(~0x02);
        if (j.x < j.left)
            porta &= uint8_t(~0x04);
        if (j.x > j.right)
            porta &= uint8_t(~0x08);
    }
    chip_regs.PORTA = porta;

    if (!(j.buttons & 0x10))
        chip_regs.TRIG0 = 0;
    else if (!(chip_regs.GRACTL & 0x04))
        chip_regs.TRIG0 = 1;

    reg_image_set(ADDR_PORTA, chip_regs.PORTA);
    reg_image_set(ADDR_TRIG0, chip_regs.TRIG0);
}

}  // namespace emu
