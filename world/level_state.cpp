#include "world/level_state.h"

level_record level_state;
int leave_level_request = 0;
const char* death_movie_request = nullptr;
