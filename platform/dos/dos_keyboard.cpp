// The IRQ1 handler, its event ring and the DOS UpdateKeyboard.
#include "platform/dos/dos_keyboard.h"

#include <cstring>

#include "core/exit.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/live_keys.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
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

struct key_event {
    uint8_t code;
    int32_t pressed;     // 1 press, 0 release
    uint64_t tsc_delta;  // counter minus the time base
};

// Written only by the handler (entries, write index) and read only by
// UpdateKeyboard (read index); each side reads the other's index to test
// for empty or full.
struct key_event_ring {
    key_event events[MAX_KEY_EVENTS];
    volatile int write = 0;
    volatile int read = 0;
};

key_event_ring key_event_ring_;
uint8_t handler_down[KEY_CODES];
int prefix = 0;
uint64_t time_base = 0;
bool installed = false;
pc_interrupt_handler saved_vector = nullptr;

void ring_reset()
{
    key_event_ring_.read = 0;
    key_event_ring_.write = 0;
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
        prefix = 128;
        return;
    }
    const int pressed = (byte & 0x80) == 0;
    const int code = (byte & 0x7F) + prefix;
    prefix = 0;

    const int next = (key_event_ring_.write + 1) % MAX_KEY_EVENTS;
    const bool full = next == key_event_ring_.read;
    // A press of a key already down is the keyboard's auto-repeat.
    if (!full && (!pressed || !handler_down[code])) {
        key_event_ring_.events[key_event_ring_.write] = {uint8_t(code), pressed, pc_read_tsc() - time_base};
        key_event_ring_.write = next;
    }
    handler_down[code] = uint8_t(pressed);
}

bool keyboard_installed() { return installed; }

int keyboard_events_waiting()
{
    return (key_event_ring_.write - key_event_ring_.read + MAX_KEY_EVENTS) % MAX_KEY_EVENTS;
}

void InitKeyboard()
{
    if (installed)
        return;
    key_state_clear();
    std::memset(handler_down, 0, sizeof handler_down);
    ring_reset();
    prefix = 0;
    saved_vector = pc_get_vector(KEYBOARD_VECTOR);
    pc_set_vector(KEYBOARD_VECTOR, KeyboardInterrupt);
    // A playback's keys come from its recording: a headless run without a
    // key script goes on until the playback ends.
    pc_keyboard_set_replay_query([] { return platform_common.record_mode == RECORD_PLAYBACK; });
    installed = true;
    time_base = pc_read_tsc();
}

void DeinitKeyboard()
{
    if (!installed)
        return;
    pc_set_vector(KEYBOARD_VECTOR, saved_vector);
    pc_keyboard_set_replay_query(nullptr);
    saved_vector = nullptr;
    installed = false;
}

void UpdateKeyboard()
{
    // Lets the keyboard deliver what has arrived since the last poll.
    pc_poll();
    // A closed window, Ctrl-C or SIGTERM: the game's own quit, once (the
    // shut-down it runs may read the keyboard again).
    static bool quitting = false;
    if (!quitting && pc_host().quit_requested()) {
        quitting = true;
        shutdown_exit("");
    }
    const bool recording = platform_common.record_mode == RECORD_RECORDING;
    if (platform_common.record_mode == RECORD_PLAYBACK)
        record_play_key_batch();
    record_key_batch batch;

    while (key_event_ring_.read != key_event_ring_.write) {
        const key_event event = key_event_ring_.events[key_event_ring_.read];
        key_event_ring_.read = (key_event_ring_.read + 1) % MAX_KEY_EVENTS;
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
