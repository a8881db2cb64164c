/*
 * Fills the game palette from one with its colour bytes in the opposite order, swapping the first
 * and third of each entry.
 */
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "tests/content/content_fixture.h"

void use_palette_bgr(const uint8_t (*palette)[3])
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        platform_common.game_palette[i][0] = palette[i][2];
        platform_common.game_palette[i][1] = palette[i][1];
        platform_common.game_palette[i][2] = palette[i][0];
    }
}
