// The player's inventory: up to 10 kinds of item with their counts,
// filled by pickups, tested and consumed by actions and zones, and drawn
// as a column of icons at the right edge of the screen.
#pragma once

struct bitmap;
struct pickup_def;

constexpr int INVENTORY_SLOTS = 10;

struct inventory_slot {
    pickup_def* item;  // kept when the count falls to 0, for the same kind
    int count;
};

// What the inventory's drawing takes from the HUD; the game shell
// installs it. A null digit_glyph draws no digits; a null
// panel_timer_update leaves the panel timer as it is.
struct inventory_hud_hooks {
    const bitmap* (*digit_glyph)(int digit) = nullptr;
    // The HUD's display-timer rule: counts a running timer down by the
    // previous frame's time, like the HUD's own panel timers.
    void (*panel_timer_update)(float* timer) = nullptr;
};
extern inventory_hud_hooks inventory_hud;

// Level start: 10 empty slots, clocks 0.
void inventory_init();
void inventory_free();
// Takes a pickup: its actions and sound, the pickup out of play, its
// held object, the slot and the TORCH light.
void inventory_pickup(pickup_def* item);
void inventory_add(pickup_def* item);
// 1 when a slot holds the item with at least count.
int inventory_has_item(int item_id, int count);
// Takes one of the item from the first slot that holds any, then redraws.
void inventory_consume(int item_id);
// Per frame (after the HUD): the number of slots shown.
int inventory_draw(float dt);
void inventory_redraw();
// Level start: the inventory's clocks back to 0.
void inventory_draw_clocks_reset();
