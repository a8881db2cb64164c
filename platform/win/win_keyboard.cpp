// The keyboard over the buffered keyboard device.
#include "platform/win/win_keyboard.h"

#include <cstdio>

#include "core/exit.h"
#include "platform/common/common_state.h"
#include "platform/common/error_report.h"
#include "platform/common/keyboard.h"
#include "platform/common/live_keys.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_platform.h"
#include "platform/win32/system.h"

namespace {

keydev_input* input = nullptr;
keydev_device* device = nullptr;
int acquired = 0;
int keyboard_found = 0;
keydev_id keyboard_id{};

// Reads what waits (up to MAX_KEY_EVENTS items).
int32_t read_items(keydev_item* items, uint32_t& count)
{
    count = MAX_KEY_EVENTS;
    if (!device) {
        count = 0;
        return KEYDEV_OK;
    }
    return keydev_get_data(device, sizeof(keydev_item), items, &count, 0);
}

// What one attempt at the keyboard found.
enum class acquire_answer { acquired, away, refused };

acquire_answer acquire_once()
{
    if (win32_get_foreground_window() != platform_win.main_window)
        win32_set_foreground_window(platform_win.main_window);
    const int32_t result = keydev_acquire(device);
    if (keydev_succeeded(result))
        return acquire_answer::acquired;
    return result == KEYDEV_ERR_OTHER_HAS_PRIORITY ? acquire_answer::away : acquire_answer::refused;
}

}  // namespace

int EnumKeyboardCallback(const keydev_instance* found, void*)
{
    if ((found->type & 0xFF) == KEYDEV_TYPE_KEYBOARD) {
        keyboard_found = 1;
        keyboard_id = found->product;
    }
    return keyboard_found ? KEYDEV_ENUM_STOP : KEYDEV_ENUM_CONTINUE;
}

void InitDirectInput()
{
    const char* place = "InitDirectInput";
    if (!keydev_succeeded(keydev_create(platform_win.main_instance, KEYDEV_VERSION, &input)))
        FatalErrorMessageBox(place, "Could not create DirectInput object!\n");
    keyboard_found = 0;
    if (!keydev_succeeded(
            keydev_enum_devices(input, 0, EnumKeyboardCallback, nullptr, KEYDEV_ENUM_ATTACHED_ONLY)))
        FatalErrorMessageBox(place, "Could not enumerate devices!\n");
    if (!keyboard_found)
        FatalErrorMessageBox(place, "Unable to find keyboard!\n");
    if (!keydev_succeeded(keydev_create_device(input, keyboard_id, &device)))
        FatalErrorMessageBox(place, "Failed to create keyboard device!\n");
    if (!keydev_succeeded(keydev_set_cooperative_level(device, platform_win.main_window,
                                                       KEYDEV_COOP_NONEXCLUSIVE | KEYDEV_COOP_FOREGROUND)))
        FatalErrorMessageBox(place, "Failed to set keyboard cooperative level!\n");
    if (!keydev_succeeded(keydev_set_data_format(device, &keydev_keyboard_format)))
        FatalErrorMessageBox(place, "Failed to set keyboard data format!\n");
    if (!keydev_succeeded(keydev_set_buffer_size(device, MAX_KEY_EVENTS)))
        FatalErrorMessageBox(place, "Failed to set keyboard buffer size!\n");
    acquired = AquireKeyboardRetry() == keyboard_taken::acquired ? 1 : 0;
}

keyboard_taken AquireKeyboardRetry()
{
    for (int attempt = 1;; ++attempt) {
        switch (acquire_once()) {
        case acquire_answer::acquired: return keyboard_taken::acquired;
        // The focus is another application's: nothing to retry, the game
        // waits paused until the focus comes back (win_wait_while_inactive).
        case acquire_answer::away: return keyboard_taken::away;
        case acquire_answer::refused: break;
        }
        if (attempt == ACQUIRE_TRIES)
            FatalErrorMessageBox("AquireKeyboardRetry", "Failed to acquire the keyboard!\n");
        timer_wait(ACQUIRE_RETRY_WAIT);
    }
}

void InitKeyboard()
{
    key_state_clear();
    InitDirectInput();
    // A playback's keys come from its recording: a headless run without a
    // key script goes on until the playback has ended and a menu shows.
    keydev_set_replay_query(playback_runs_without_user);
}

void DeinitKeyboard()
{
    if (device) {
        if (acquired)
            keydev_unacquire(device);
        keydev_release_device(device);
        device = nullptr;
    }
    acquired = 0;
    if (input) {
        keydev_set_replay_query(nullptr);
        keydev_release(input);
        input = nullptr;
    }
}

void ReacquireKeyboard()
{
    if (!device)
        return;
    keydev_acquire(device);
    acquired = 1;
    if (platform_common.record_mode != RECORD_PLAYBACK)
        key_state_clear();
    keydev_item items[MAX_KEY_EVENTS];
    uint32_t count;
    read_items(items, count);
}

void UnacquireKeyboard()
{
    if (!device)
        return;
    keydev_unacquire(device);
    acquired = 0;
}

int KeyboardInitialized() { return input != nullptr; }

void UpdateKeyboard()
{
    if (platform_common.record_mode == RECORD_PLAYBACK)
        record_play_key_batch();

    keydev_item items[MAX_KEY_EVENTS];
    uint32_t count = 0;
    int32_t result = read_items(items, count);
    if (result == KEYDEV_ERR_INPUT_LOST || result == KEYDEV_ERR_NOT_ACQUIRED) {
        // The focus went (or never came): every screen of the game reads
        // the keyboard, and while another application is active the whole
        // game waits here, as the message loop waits between frames.
        win_wait_while_inactive();
        acquired = AquireKeyboardRetry() == keyboard_taken::acquired ? 1 : 0;
        result = acquired ? read_items(items, count) : KEYDEV_ERR_NOT_ACQUIRED;
        if (platform_common.record_mode != RECORD_PLAYBACK)
            key_state_clear();
        // The focus went between the pause's look and the read, or again
        // right after the keyboard was taken back: no keys this time (the
        // next read pauses).
        if (result == KEYDEV_ERR_INPUT_LOST || result == KEYDEV_ERR_NOT_ACQUIRED) {
            count = 0;
            result = KEYDEV_OK;
        }
    }
    if (result == KEYDEV_BUFFER_OVERFLOW)
        std::printf("UpdateKeyboard: Keyboard buffer overflow\n");
    else if (!keydev_succeeded(result))
        FatalErrorMessageBox("UpdateKeyboard", "GetDeviceData Failed (%X)", unsigned(result));

    const bool recording = platform_common.record_mode == RECORD_RECORDING;
    record_key_batch batch;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t code = uint8_t(items[i].offset & 0xFF);
        const uint8_t pressed = (items[i].data & 0x80) ? 1 : 0;
        record_live_key(recording ? &batch : nullptr, {pressed, code, float(items[i].time_ms) * 0.001f});
    }
    if (recording)
        batch.write();

    // Every wait of the game and its menus reads the keyboard, so each one
    // sees a quit request.
    win_quit_on_request();
}

void win_quit_on_request()
{
    // The shut-down the quit runs may read the keyboard again.
    if (platform_win.quit_seen || !win32_host().quit_requested())
        return;
    platform_win.quit_seen = true;
    // A recording ends on its last whole frame: the quit itself is nothing
    // a playback can read.
    record_end_on_whole_frame();
    shutdown_exit("");
}

void FlushKeyboard()
{
    UpdateKeyboard();
    key_state_clear();
}

void win_keyboard_reset()
{
    DeinitKeyboard();
    keyboard_found = 0;
}
