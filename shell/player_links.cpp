#include "shell/player_links.h"

#include "actors/attack.h"
#include "actors/fish.h"
#include "actors/hooks.h"
#include "actors/inventory.h"
#include "actors/pathfind/mapman.h"
#include "actors/player.h"
#include "actors/playerfx.h"
#include "shell/cheats.h"
#include "shell/hud_art.h"
#include "shell/level_players.h"

namespace {

// The HUD's digit glyph of a count; counts past 9 have none.
const bitmap* hud_digit(int digit)
{
    return digit >= 0 && digit <= 9 ? hud_art_set.digits[size_t(digit)] : nullptr;
}

void draw_inventory(float dt) { inventory_draw(dt); }

}  // namespace

void shell_players_install()
{
    actors_install_hooks();
    attack_cheat_tough = &cheat_tough;
    inventory_hud.digit_glyph = hud_digit;
    level_player_hooks& p = level_players;
    p.player_create = player_create;
    p.player_exists = player_exists;
    p.player_stars_reset = player_stars_reset;
    p.attack_list_reset = attack_list_init;
    p.playerfx_reset = playerfx_reset;
    p.fish_ai_reset = fishai_reset;
    p.inventory_init = inventory_init;
    p.inventory_free = inventory_free;
    p.inventory_draw = draw_inventory;
    p.mapman_generate_areas = mapman_generate_areas;
    p.mapman_free_areas = mapman_free_areas;
    p.motion_mode = player_motion_mode;
    p.player_room = player_room;
    p.player_radius = player_radius;
    p.player_place = player_place;
    p.player_life_reset = player_life_reset;
    p.player_touch_others = player_touch_others;
    p.player_hurt_sound = player_hurt_sound;
    p.player_gasp_sound = player_gasp_sound;
    p.player_stars_on = player_stars_on;
}
