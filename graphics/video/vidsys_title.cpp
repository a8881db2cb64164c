// The title screen: a 256-colour mode of its own with the title palette;
// the game's tables are restored from the saved copies when it ends.
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/colour_tables.h"
#include "platform/common/vidman.h"

int vidsys_start_title_screen(const uint8_t* palette)
{
    int fell_back = 0;
    if (vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 0, 1) != 0) {
        vidman_set_graphics(0, 320, 200, 256, 0, 0);
        fell_back = 1;
    }
    uint8_t rgb[PALETTE_BYTES];
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        rgb[3 * i] = palette[3 * i + 2];
        rgb[3 * i + 1] = palette[3 * i + 1];
        rgb[3 * i + 2] = palette[3 * i];
    }
    vidman_init_palette(rgb, 255, 255, 255, VIDSYS_SHADE_FLOOR, 1, 0, 1, 0);
    vidsys.title_timer = vidsys_start_stamp();
    return fell_back;
}

void vidsys_end_title_screen()
{
    vidman_clear_screen(1, 1);
    vidsys_set_graphics(0, 0);
}
