// The player's inventory, as actions, zones and the world drawing use it.
#pragma once

// Numeric id of an item name: the sum over the upper-cased name of
// (letter - 64) x (index XOR 0x1A).
int item_name_hash(const char* name);
// 1 when one of the 10 inventory slots holds the item with at least count.
int inventory_has_item(int item_id, int count);
// Takes one of the item from the first slot that holds it and redraws the
// inventory panel; an item not held changes nothing but the redraw.
void inventory_consume(int item_id);
// Per-frame inventory animation and drawing (after the HUD).
void inventory_draw(float dt);
