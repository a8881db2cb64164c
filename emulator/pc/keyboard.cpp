// The keyboard: the interrupt handler queues scan codes in a bounded
// ring, the main loop takes one per scanline and turns it into console
// keys, joystick directions, fire, a cold reset or the quit request. A
// key tapped (its release queued before its press is taken) stays
// pressed for a whole frame, so that a program that reads the keys once
// a frame sees it.
#include <cstring>

#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/pc/pc_side.h"
#include "platform/pc/ports.h"

namespace emu {

keyboard_ring key_ring;

namespace {

void skstat_key_up() { chip_regs.SKSTAT |= 0x04; }
void consol_clear(int bit) { chip_regs.CONSOL &= uint8_t(~(1 << bit)); }
void consol_set(int bit) { chip_regs.CONSOL |= uint8_t(1 << bit); }
void porta_clear(int bit) { chip_regs.PORTA &= uint8_t(~(1 << bit)); }
void porta_set(int bit) { chip_regs.PORTA |= uint8_t(1 << bit); }

struct key_action {
    uint8_t code;
    void (*press)();
    void (*release)();
};

// Set-1 scan codes (extended keys arrive without their E0 prefix).
const key_action key_table[] = {
    {0x01, [] { machine_cold_reset(); }, skstat_key_up},               // Esc
    {0x19, [] { consol_clear(2); }, [] { consol_set(2); }},            // P: OPTION
    {0x3B, [] { consol_clear(0); }, [] { consol_set(0); }},            // F1: START
    {0x3C, [] { consol_clear(1); }, [] { consol_set(1); }},            // F2: SELECT
    {0x3D, [] { emu_state.emu_running = 0; }, skstat_key_up},          // F3: quit
    {0x1D, [] { chip_regs.TRIG0 = 0; }, [] { chip_regs.TRIG0 = 1; }},  // Ctrl: fire
    {0x52, [] { chip_regs.TRIG0 = 0; }, [] { chip_regs.TRIG0 = 1; }},  // Ins: fire
    {0x61, [] { chip_regs.TRIG0 = 0; }, [] { chip_regs.TRIG0 = 1; }},
    {0x48, [] { porta_clear(0); }, [] { porta_set(0); }},  // Up
    {0x72, [] { porta_clear(0); }, [] { porta_set(0); }},
    {0x50, [] { porta_clear(1); }, [] { porta_set(1); }},  // Down
    {0x4B, [] { porta_clear(2); }, [] { porta_set(2); }},  // Left
    {0x75, [] { porta_clear(2); }, [] { porta_set(2); }},
    {0x4D, [] { porta_clear(3); }, [] { porta_set(3); }},  // Right
    {0x77, [] { porta_clear(3); }, [] { porta_set(3); }},
};

// The scanlines of one frame.
constexpr int FRAME_LINES = LAST_SCANLINE + 1;

// The release of `key` waits in the ring.
bool release_queued(uint8_t key)
{
    for (int i = key_ring.read_index; i != key_ring.write_index; i = (i + 1) % KEY_RING_SIZE)
        if (key_ring.codes[i] == (key | 0x80))
            return true;
    return false;
}

}  // namespace

void key_ring_reset() { std::memset(&key_ring, 0, sizeof key_ring); }

void key_ring_put(uint8_t code)
{
    const uint8_t key = code & 0x7F;
    const bool release = code & 0x80;
    if (!release && key_ring.key_down[key])
        return;  // typematic repeat
    if (release)
        key_ring.key_down[key] = 0;
    const int next = (key_ring.write_index + 1) % KEY_RING_SIZE;
    if (next == key_ring.read_index)
        return;  // ring full: the key is dropped
    if (!release)
        key_ring.key_down[key] = 1;
    key_ring.codes[key_ring.write_index] = code;
    key_ring.write_index = next;
    key_ring.key_pending = 1;
}

void kbd_irq()
{
    const uint8_t code = inp(0x60);
    if (code != 0xE0)
        key_ring_put(code);
    const uint8_t b = inp(0x61);
    outp(0x61, uint8_t(b | 0x80));
    outp(0x61, b);
    outp(0x20, 0x20);
}

void key_event()
{
    if (key_ring.read_index == key_ring.write_index) {
        key_ring.key_pending = 0;
        return;
    }
    if (key_ring.tap_lines_left > 0) {
        --key_ring.tap_lines_left;
        return;
    }
    const uint8_t code = key_ring.codes[key_ring.read_index];
    key_ring.read_index = (key_ring.read_index + 1) % KEY_RING_SIZE;

    const bool release = code & 0x80;
    const uint8_t key = code & 0x7F;
    if (!release && release_queued(key))
        key_ring.tap_lines_left = FRAME_LINES - 1;
    key_ring.machine_down[key] = !release;
    const key_action* action = nullptr;
    for (const auto& k : key_table)
        if (k.code == key)
            action = &k;
    if (action)
        (release ? action->release : action->press)();
    else if (release)
        skstat_key_up();

    reg_image_set(ADDR_PORTA, chip_regs.PORTA);
    reg_image_set(ADDR_TRIG0, chip_regs.TRIG0);
    reg_image_set(ADDR_SKSTAT, chip_regs.SKSTAT);
    reg_image_set(ADDR_CONSOL, chip_regs.CONSOL);
}

}  // namespace emu
