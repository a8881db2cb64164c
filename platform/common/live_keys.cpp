// record_live_key: a live key event stops a playback, or is recorded and
// then applied to the key state table.
#include "platform/common/live_keys.h"

#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"

void record_live_key(record_key_batch* batch, const record_key_event& event)
{
    if (platform_common.record_mode == RECORD_PLAYBACK) {
        // Live keys do not reach the game during a playback; Esc or Space
        // ends it, and later events of this call are live.
        record_stop_playback_by_key(event.code, event.pressed);
        return;
    }
    if (batch)
        batch->append(event);
    key_state_apply(event.code, event.pressed);
}
