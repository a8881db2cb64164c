// The keyboard and the game port with no device behind them: the key
// states stay as a test sets them in key_state_table.
#include "platform/common/actions.h"
#include "platform/common/keyboard.h"

void InitKeyboard() {}
void DeinitKeyboard() {}
void UpdateKeyboard() {}
void FlushKeyboard() {}
void input_read_joystick() {}
