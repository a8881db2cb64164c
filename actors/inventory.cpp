// The inventory's slots, pickups, merges and consumption.
#include "actors/inventory.h"

#include <cstring>

#include "actors/actors_state.h"
#include "core/exit.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/render/lights.h"
#include "graphics/render/render_state.h"
#include "world/actions/action.h"
#include "world/classes/pickup.h"
#include "world/game_hooks.h"
#include "world/objects/activation.h"
#include "world/sound/sound_table.h"

// Files picked-up items into a fixed array of slots in actors_state and answers questions about
// their counts. A pickup fires its actions, leaves play and, if it has an icon, goes on to be
// added, where it joins a slot of its kind, upgrades a slot that merges into it or takes an empty
// one. The new count then decides which movies play. Slots point at pickup definitions, and
// stepping an icon changes the definition itself.
inventory_hud_hooks inventory_hud;

namespace {

// Restarted by each add; once the timer is back at 0, a full view no longer draws the column.
constexpr float PANEL_TIME = 5.0f;
constexpr float TORCH_INTENSITY = 100.0f;

object_base* hold_object = nullptr;  // the one held object enabled in this level
int hold_object_enabled = 0;

// Moves the definition's own icon pointer, so the frame reached persists between calls. A list
// that ends in null stops the loop early and leaves no icon.
void advance_icon(pickup_def* item, int steps)
{
    for (int i = 0; i < steps && item->icon; ++i)
        item->icon = item->icon->next;
}

void play_inventory_movies(const inventory_slot& slot)
{
    for (const iac_action* a = slot.item->inventory_actions; a; a = a->next) {
        // The match is exact: an action with count 3 plays when the third item is filed, not at
        // the fourth. The type is checked only after this match, so a wrong type ends the game
        // only once its count is reached.
        if (a->count != slot.count)
            continue;
        if (a->type != IAC_PLAYFLIC)
            graceful_exit("bad inv. action type");
        world_game.cutscene_play(a->movie_name);
    }
}

}  // namespace

void inventory_init()
{
    for (inventory_slot& slot : actors_state.inventory_slots)
        slot = inventory_slot{};
    actors_state.inventory_panel_timer = 0;
    hold_object = nullptr;
    hold_object_enabled = 0;
    inventory_draw_clocks_reset();
}

void inventory_free()
{
    for (inventory_slot& slot : actors_state.inventory_slots)
        slot = inventory_slot{};
    hold_object = nullptr;
    hold_object_enabled = 0;
}

void inventory_pickup(pickup_def* item)
{
    if (item->pickup_actions)
        action_list_fire(item->pickup_actions);
    sound_play(item->sound);
    if (item->owner)
        object_set_enabled(item->owner, 0);
    // Only the first held object picked up since the last reset is enabled; later ones are left as
    // they are.
    if (!hold_object_enabled && item->held_object) {
        object_set_enabled(item->held_object, 1);
        hold_object = item->held_object;
        hold_object_enabled = 1;
    }
    if (item->icon)
        inventory_add(item);
    if (std::strcmp(item->name, "TORCH") == 0 && render.default_light) {
        render.default_light->type = LIGHT_POINT;
        render.default_light->intensity = TORCH_INTENSITY;
    }
}

void inventory_add(pickup_def* item)
{
    actors_state.inventory_panel_timer = PANEL_TIME;
    // For a mergeable kind already held, the slot's own definition stands in for the new one, so
    // its incremental_icon setting decides below.
    if (item->merge_id != 0)
        for (inventory_slot& slot : actors_state.inventory_slots)
            if (slot.item && slot.item->id == item->id)
                item = slot.item;
    inventory_slot* filed = nullptr;
    for (inventory_slot& slot : actors_state.inventory_slots)
        if (slot.item && slot.item->id == item->id) {
            // A slot used up earlier still has its item, so the same kind counts up from 0 here
            // instead of taking a new slot.
            slot.count += 1;
            if (item->incremental_icon)
                advance_icon(slot.item, 1);
            filed = &slot;
            break;
        }
    if (!filed)
        for (inventory_slot& slot : actors_state.inventory_slots)
            if (slot.item && slot.item->merge_id == item->id) {
                // The slot changes kind but keeps its count. With 2 held, the new item makes 3 and
                // its icon moves 2 steps, since the starting icon stands for a count of 1.
                slot.item = item;
                slot.count += 1;
                if (item->incremental_icon)
                    advance_icon(item, slot.count - 1);
                filed = &slot;
                break;
            }
    // Reached only when neither search matched. If no slot is empty, the item is not filed and no
    // movie plays.
    if (!filed)
        for (inventory_slot& slot : actors_state.inventory_slots)
            if (!slot.item) {
                slot.item = item;
                slot.count = 1;
                filed = &slot;
                break;
            }
    if (filed)
        play_inventory_movies(*filed);
}

int inventory_has_item(int item_id, int count)
{
    // Counts are not summed across slots. A count of 0 is met by any kind still in a slot, even
    // one used up.
    for (const inventory_slot& slot : actors_state.inventory_slots)
        if (slot.item && slot.item->id == item_id && slot.count >= count)
            return 1;
    return 0;
}

void inventory_consume(int item_id)
{
    for (inventory_slot& slot : actors_state.inventory_slots)
        if (slot.item && slot.item->id == item_id && slot.count > 0) {
            // The item pointer stays at count 0, which hides the slot from drawing but reserves it
            // for the same kind.
            slot.count -= 1;
            break;
        }
    inventory_redraw();
}
