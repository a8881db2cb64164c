/*
 * Fills the table in place; entry [64][1] becomes 96 >> 6 = 1, so a later call returns at once.
 */
#include "graphics/bitmap/channel_scale.h"

uint8_t channel_scale[CHANNEL_SCALE_LEVELS + 1][256];

void channel_scale_build()
{
    if (channel_scale[CHANNEL_SCALE_LEVELS][1] == 1)
        return;
    for (int i = 0; i <= CHANNEL_SCALE_LEVELS; ++i)
        for (int j = 0; j < 256; ++j)
            channel_scale[i][j] = uint8_t((32 + i * j) >> 6);
}
