// The key state table, the presses in the order they came, and the
// queries both programs share.
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"

#include <cstring>

namespace {

// The mask folds any int into the table's 256 entries, so no code can index outside it: 256 + 30
// reaches entry 30.
uint8_t& entry(int key) { return platform_common.key_state_table[key & 0xFF]; }

void press_queued(int code)
{
    // 0 is no key: KeyNextPressed's answer when none is left.
    if ((code & 0xFF) == 0)
        return;
    key_press_queue& q = platform_common.key_presses;
    // When the ring is full, dropping the oldest press frees the slot the write below uses. With
    // first 5 and count 64, first becomes 6 and count 63, and (6 + 63) % 64 is 5 again.
    if (q.count == MAX_KEY_EVENTS) {
        q.first = (q.first + 1) % MAX_KEY_EVENTS;
        --q.count;
    }
    q.code[(q.first + q.count) % MAX_KEY_EVENTS] = uint8_t(code);
    ++q.count;
}

}  // namespace

void key_state_apply(int code, int pressed)
{
    if (pressed) {
        entry(code) |= KEY_STATE_DOWN | KEY_STATE_HIT;
        press_queued(code);
    } else {
        // The hit bit stays set, so a key pressed and released between two queries is still
        // reported by KeyWasHit.
        entry(code) &= uint8_t(~KEY_STATE_DOWN);
    }
}

void key_state_clear()
{
    std::memset(platform_common.key_state_table, 0, sizeof platform_common.key_state_table);
    platform_common.key_presses = {};
}

void KeyboardClearHits()
{
    // Down bits survive here, so a held key still answers KeyIsDown; key_state_clear drops those
    // too.
    for (uint8_t& state : platform_common.key_state_table)
        state &= uint8_t(~KEY_STATE_HIT);
    platform_common.key_presses = {};
}

int KeyNextPressed()
{
    key_press_queue& q = platform_common.key_presses;
    if (q.count == 0)
        return 0;
    const int code = q.code[q.first];
    q.first = (q.first + 1) % MAX_KEY_EVENTS;
    --q.count;
    return code;
}

int KeyIsDown(int key) { return entry(key) & KEY_STATE_DOWN; }

int KeyDownOrHit(int key, int keep)
{
    // Taken before the hit bit is cleared. A held key keeps answering 1 on later calls, because
    // its down bit is untouched.
    const int result = (entry(key) & (KEY_STATE_DOWN | KEY_STATE_HIT)) != 0;
    if (!keep)
        entry(key) &= uint8_t(~KEY_STATE_HIT);
    return result;
}

int KeyWasHit(int key, int keep)
{
    const int result = (entry(key) & KEY_STATE_HIT) != 0;
    if (!keep)
        entry(key) &= uint8_t(~KEY_STATE_HIT);
    return result;
}
