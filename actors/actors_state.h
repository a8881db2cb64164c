// The characters' run-time state that several of their files share: the
// player's attack, dizzy stars, turn limits and motion clocks, the rope,
// the inventory's slots and the area generator's progress line. The
// member initialisers are the state before the first level, which
// actors_reset restores.
#pragma once

#include <cstdint>

#include "actors/inventory.h"
#include "actors/motion.h"
#include "actors/player.h"

struct actors_record {
    // The player's punch-and-kick state.
    player_attack_state player_attack{};
    // The dizzy stars are up, and the seconds left of them.
    int player_dizzy_flag = 0;
    float player_dizzy_timer = 0;
    // Saved when the player is created; the underwater mode restores them.
    turn_limits player_turn_limits{};
    float swim_stroke_time = 666.0f;  // seconds since the last swim stroke (666 after a reset)
    float swim_burst_time = 666.0f;   // seconds since the last quick double stroke
    int rope_top_flag = 0;            // the rope climb went over the rope's end
    float playerfx_rope_timer = 0;    // seconds left after catching a rope (the rope modes set it)
    inventory_slot inventory_slots[INVENTORY_SLOTS]{};
    // Seconds the panel stays shown after a change (5.0 after every change).
    float inventory_panel_timer = 0;
    // Whether area generation shows its progress line on the screen. On in
    // the game; tests and build tools that have no screen turn it off.
    int32_t mapman_progress_shown = 1;
};

// The one record. The player's tick and the motion modes read it every
// step: it is a plain global so that each access costs no call.
extern actors_record actors_state;

// Every field back to its start value, and with it the per-level state the
// characters keep inside their files: the attack list, the fish list, the
// player's animation state, the inventory's held object and clocks.
void actors_reset();
