// The live key events of UpdateKeyboard, the same in both programs: during
// a playback an event reaches the game only as the key that stops it;
// otherwise it joins the batch being recorded (when there is one) and
// sets key_state_table.
#pragma once

#include "platform/common/recording.h"

// batch: the frame's "UK" batch while recording, else null.
void record_live_key(record_key_batch* batch, const record_key_event& event);
