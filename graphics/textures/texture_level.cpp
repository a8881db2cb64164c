// The per-level graphics set-up: maths tables, the model arena, the
// textures and the game's video mode with the level palette.
#include <cstdint>

#include "core/maths.h"
#include "graphics/models/model_arena.h"
#include "graphics/render/camera_record.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"

void textures_load(const char* level_name)
{
    textures_read(level_name);
    vidsys_set_graphics(0, 0);
    vidsys_lock_page();
    vidsys_set_palette(&level_palette[0][0], 1);
}

void graphics_level_load(const char* level_name)
{
    math_tables_init();
    model_arena_init(model_arena_capacity(model_memory_kb));
    render_camera.parent = mat34_identity;
    textures_load(level_name);
}

void graphics_level_free()
{
    textures_free();
    model_arena_free();
}
