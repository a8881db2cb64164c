// The fake platform's start and end rules: the DOS program's unless a test
// asks for the Windows program's.
#include "platform/common/game_rules.h"
#include "tests/support/fake_platform/fake_platform.h"

game_platform_rules game_rules_stand_in_state;

game_platform_rules game_platform() { return game_rules_stand_in_state; }
