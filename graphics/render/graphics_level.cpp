// The per-level graphics set-up: maths tables, the model arena, the
// camera's parent matrix, the textures and the game's video mode with the
// level palette.
#include "core/maths.h"
#include "graphics/models/model_arena.h"
#include "graphics/render/render_state.h"
#include "graphics/render/frame.h"
#include "graphics/textures/textures.h"

void graphics_level_load(const char* level_name)
{
    math_tables_init();
    model_arena_init(model_arena_capacity(textures.model_memory_kb));
    render.camera.parent = mat34_identity;
    textures_load(level_name);
}

void graphics_level_free()
{
    textures_free();
    model_arena_free();
}
