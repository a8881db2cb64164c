#include "tests/support/stand_in/dos_deps/dos_deps.h"

#include <cstdint>

#include "graphics/bmp/bmp.h"
#include "platform/common/game_links.h"

dos_game_stand_in dos_game;
int playback_requested = 0;
int movie_playing = 0;

void dos_game_reset()
{
    dos_game = dos_game_stand_in{};
    playback_requested = 0;
    movie_playing = 0;
}

int vurda_init(int argc, char** argv)
{
    ++dos_game.init_calls;
    return dos_game.init ? dos_game.init(argc, argv) : 1;
}

void vurda_deinit()
{
    ++dos_game.deinit_calls;
    if (dos_game.deinit)
        dos_game.deinit();
}

void game_state_step()
{
    ++dos_game.step_calls;
    if (dos_game.step)
        dos_game.step();
}

void game_state_shell()
{
    ++dos_game.shell_calls;
}

uint8_t* vidsys_lock_page()
{
    ++dos_game.lock_calls;
    return nullptr;
}

void vidsys_unlock_page()
{
    ++dos_game.unlock_calls;
}

// What the core's exit path calls of the shell.
void room_debug_dump() {}
void level_end_if_active() {}

// The 2D code's inverse-map builder: plain nearest-colour search.
void fill_inverse_colormap(int count, const uint8_t* const palette[3], uint8_t* map)
{
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b) {
                int best = 0, best_distance = 1 << 30;
                for (int k = 0; k < count; ++k) {
                    const int dr = palette[0][k] - (8 * r + 4);
                    const int dg = palette[1][k] - (8 * g + 4);
                    const int db = palette[2][k] - (8 * b + 4);
                    const int distance = dr * dr + dg * dg + db * db;
                    if (distance < best_distance) {
                        best_distance = distance;
                        best = k;
                    }
                }
                map[r * 1024 + g * 32 + b] = uint8_t(best);
            }
}
