// The core's state back to its start, as at program start: the resource
// record (archives closed), the attribute reader's position and counter,
// the game's generator, the exit status and its guard, the saved FPU
// control word and the last fast-math result. The fast-math tables, once
// built, stay; installed hooks stay.
#pragma once

void core_reset();
