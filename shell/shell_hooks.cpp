#include "shell/shell_hooks.h"

#include "shell/hud.h"
#include "world/draw_frame.h"

void shell_hooks_install()
{
    world_draw_hooks.draw_text = hud_draw_screen_text;
    world_draw_hooks.draw_hud = hud_draw_frame;
}
