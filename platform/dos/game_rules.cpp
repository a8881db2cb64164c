// The DOS program probes its memory at start-up, shows its pages by
// copying (no page flipping) and leaves the video mode at once.
#include "platform/common/game_rules.h"

game_platform_rules game_platform() { return {}; }
