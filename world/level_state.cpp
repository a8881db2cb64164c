// The running level's one record.
#include "world/level_state.h"

level_record level_state;
