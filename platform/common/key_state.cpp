// The key state table and the queries both programs share.
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"

#include <cstring>

namespace {

uint8_t& entry(int key) { return platform_common.key_state_table[key & 0xFF]; }

}  // namespace

void key_state_apply(int code, int pressed)
{
    if (pressed)
        entry(code) |= KEY_STATE_DOWN | KEY_STATE_HIT;
    else
        entry(code) &= uint8_t(~KEY_STATE_DOWN);
}

void key_state_clear()
{
    std::memset(platform_common.key_state_table, 0, sizeof platform_common.key_state_table);
}

void KeyboardClearHits()
{
    for (uint8_t& state : platform_common.key_state_table)
        state &= uint8_t(~KEY_STATE_HIT);
}

int KeyIsDown(int key) { return entry(key) & KEY_STATE_DOWN; }

int KeyDownOrHit(int key, int keep)
{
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
