// The IRQ1 handler, its event ring and the DOS UpdateKeyboard.
#include "platform/dos/dos_keyboard.h"

#include <cstring>

#include "core/exit.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/live_keys.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "platform/pc/tsc.h"

namespace {

constexpr int KEYBOARD_VECTOR = 9;
constexpr uint16_t KEYBOARD_DATA_PORT = 0x60;
constexpr uint16_t PIC_COMMAND_PORT = 0x20;
constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;
constexpr uint8_t EXTENDED_PREFIX = 0xE0;

void ring_reset()
{
    platform_dos.keyboard.read = 0;
    platform_dos.keyboard.write = 0;
}

float to_seconds(uint64_t delta)
{
    const double frequency = timer_frequency();
    return frequency > 0.0 ? float(double(delta) / frequency) : 0.0f;
}

}  // namespace

void KeyboardInterrupt()
{
    const uint8_t byte = inp(KEYBOARD_DATA_PORT);
    outp(PIC_COMMAND_PORT, PIC_END_OF_INTERRUPT);
    if (byte == EXTENDED_PREFIX) {
        platform_dos.keyboard.prefix = 128;
        return;
    }
    const int pressed = (byte & 0x80) == 0;
    const int code = (byte & 0x7F) + platform_dos.keyboard.prefix;
    platform_dos.keyboard.prefix = 0;

    const int next = (platform_dos.keyboard.write + 1) % MAX_KEY_EVENTS;
    const bool full = next == platform_dos.keyboard.read;
    // A press of a key already down is the keyboard's auto-repeat.
    if (!full && (!pressed || !platform_dos.keyboard.handler_down[code])) {
        platform_dos.keyboard.events[platform_dos.keyboard.write] = {
            uint8_t(code), pressed, pc_read_tsc() - platform_dos.keyboard.time_base};
        platform_dos.keyboard.write = next;
    }
    platform_dos.keyboard.handler_down[code] = uint8_t(pressed);
}

bool keyboard_installed() { return platform_dos.keyboard.installed; }

int keyboard_events_waiting()
{
    return (platform_dos.keyboard.write - platform_dos.keyboard.read + MAX_KEY_EVENTS) % MAX_KEY_EVENTS;
}

void InitKeyboard()
{
    if (platform_dos.keyboard.installed)
        return;
    key_state_clear();
    std::memset(platform_dos.keyboard.handler_down, 0, sizeof platform_dos.keyboard.handler_down);
    ring_reset();
    platform_dos.keyboard.prefix = 0;
    platform_dos.keyboard.saved_vector = pc_get_vector(KEYBOARD_VECTOR);
    pc_set_vector(KEYBOARD_VECTOR, KeyboardInterrupt);
    // A playback's keys come from its recording: a headless run without a
    // key script goes on until the playback has ended and a menu shows.
    pc_keyboard_set_replay_query(playback_runs_without_user);
    platform_dos.keyboard.installed = true;
    platform_dos.keyboard.time_base = pc_read_tsc();
}

void DeinitKeyboard()
{
    if (!platform_dos.keyboard.installed)
        return;
    pc_set_vector(KEYBOARD_VECTOR, platform_dos.keyboard.saved_vector);
    pc_keyboard_set_replay_query(nullptr);
    platform_dos.keyboard.saved_vector = nullptr;
    platform_dos.keyboard.installed = false;
}

void UpdateKeyboard()
{
    // Lets the keyboard deliver what has arrived since the last poll.
    pc_poll();
    // A closed window, Ctrl-C, SIGTERM or a hang-up: the game's own quit,
    // once (the shut-down it runs may read the keyboard again). A recording ends on
    // its last whole frame: the quit itself is nothing a playback can read.
    if (!platform_dos.keyboard.quit_seen && pc_host().quit_requested()) {
        platform_dos.keyboard.quit_seen = true;
        record_end_on_whole_frame();
        shutdown_exit("");
    }
    const bool recording = platform_common.record_mode == RECORD_RECORDING;
    if (platform_common.record_mode == RECORD_PLAYBACK)
        record_play_key_batch();
    record_key_batch batch;

    while (platform_dos.keyboard.read != platform_dos.keyboard.write) {
        const dos_key_event event = platform_dos.keyboard.events[platform_dos.keyboard.read];
        platform_dos.keyboard.read = (platform_dos.keyboard.read + 1) % MAX_KEY_EVENTS;
        record_live_key(recording ? &batch : nullptr,
                        {uint8_t(event.pressed), event.code, to_seconds(event.tsc_delta)});
    }
    if (recording)
        batch.write();
}

void FlushKeyboard()
{
    UpdateKeyboard();
    key_state_clear();
    ring_reset();
}
