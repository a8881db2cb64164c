// core_reset: every record of the core set back to its start-up value (the
// resource record through its own reset, which closes the archives).
#include "core/core_reset.h"

#include "core/exit.h"
#include "core/fpu.h"
#include "core/maths.h"
#include "core/oat.h"
#include "core/random.h"
#include "core/reading.h"
#include "core/resource.h"

void core_reset()
{
    resource_reset();
    oat_state = {};
    reading_state = {};
    game_random = {};
    exit_status = {};
    exit_reset_guard();
    fpu_state = {};
    fast_math.fast_math_result = 0;
}
