// shell_players_install: the characters' hooks installed, and the HUD's
// digit glyphs and blink timer handed to the inventory.
#include "shell/player_links.h"

#include "actors/attack.h"
#include "actors/hooks.h"
#include "actors/inventory.h"
#include "shell/cheats.h"
#include "shell/hud.h"
#include "shell/hud_art.h"

namespace {

// The HUD's digit glyph of a count; counts past 9 have none.
const bitmap* hud_digit(int digit)
{
    return digit >= 0 && digit <= 9 ? hud_art_set.digits[size_t(digit)] : nullptr;
}

}  // namespace

void shell_players_install()
{
    actors_install_hooks();
    inventory_hud.digit_glyph = hud_digit;
    inventory_hud.panel_timer_update = blink_timer_update;
}
