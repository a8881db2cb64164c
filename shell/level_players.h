// What the level, the frame step and the HUD need of the player, whose
// object belongs to the characters. The characters install these at
// start-up; until the player is built the entries stay empty and the
// level runs without a player (the camera stays at the start point).
#pragma once

#include "core/maths.h"

struct object_placement;
struct room;

struct level_player_hooks {
    // Creates the player at the start placement (level start).
    void (*player_create)(const object_placement* placement, float start_yaw);
    // 1 while a player object exists.
    int (*player_exists)();
    // The per-level resets of the characters, in the level start's order.
    void (*player_stars_reset)();
    void (*attack_list_reset)();
    void (*fish_ai_reset)();
    void (*playerfx_reset)();
    void (*inventory_init)();
    void (*inventory_free)();
    // The inventory bar, drawn after the HUD's panels.
    void (*inventory_draw)(float dt);
    // The path-finding areas of the level.
    void (*mapman_generate_areas)(int force);
    void (*mapman_free_areas)();
    // 1 ground, 2 under water, 3 at the surface, 4 and 5 rope, 6 stunned.
    int (*motion_mode)();
    // The player's room and radius.
    room* (*player_room)();
    float (*player_radius)();
    // Puts the player into the room at the position, stops its body there
    // and turns it to the heading.
    void (*player_place)(room* r, const vec3& position, float heading);
    // The player's stars off and its per-life resets, then the player
    // effects' respawn reset.
    void (*player_life_reset)();
    // Every other active object's touched operation with the player
    // (when the player collides with objects).
    void (*player_touch_others)();
    // Sounds and effects the HUD starts.
    void (*player_hurt_sound)();
    void (*player_gasp_sound)();
    void (*player_stars_on)();
};

extern level_player_hooks level_players;
