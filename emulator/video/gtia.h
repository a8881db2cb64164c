// GTIA: players and missiles over the rendered playfield, their priority
// and their collisions with the playfield and with each other.
#pragma once

#include <cstdint>

namespace emu {

constexpr int PLAYER_BUFFER = 64;

struct gtia_objects {
    uint8_t playfield_copy[384];
    int missile_bit_width[4];
    int missile_x[4];
    const uint8_t* player_pixels[4];  // PLAYER_BUFFER 0/1 flags (the size's expansion of GRAFPn)
    int player_width[4];
    int player_x[4];
};
extern gtia_objects gtia_state;

void gtia_line(int row, uint8_t background);
void missiles_draw(int row, uint8_t background);
void players_draw(int row, uint8_t background);
bool player_overlap(int x1, int x2, int width1, int width2, const uint8_t* buffer1, const uint8_t* buffer2);
bool extent_overlap(int player_x, int missile_x, int player_width, int missile_bit_width);

void gtia_state_reset();

}  // namespace emu
