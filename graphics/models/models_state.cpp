// The model library's state and its reset, which frees the caches and
// closes an open model file first.
#include "graphics/models/models_state.h"

#include "graphics/anim/kip_anim.h"
#include "graphics/models/vrx_reader.h"

models_state models;

void models_state_reset()
{
    model_cache_free_all();
    clump_registry_clear();
    anim_cache_free();
    vrx_close();
    models = models_state{};
}
