// Pickup definitions.
#include "world/classes/pickup.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/escaped_text.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"
#include "graphics/bitmap/image_list.h"
#include "world/level_state.h"
#include "world/actions/action.h"
#include "world/classes/class_sounds.h"
#include "world/sound/sound_def.h"
#include "world/game_hooks.h"
#include "world/objects/object.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/world.h"
#include "world/objects/object_naming.h"

namespace {

// The word NULL counts as no name, like an empty string. The comparison is case-sensitive, so
// "null" would count as a name.
bool named(const char* text) { return text[0] != '\0' && std::strcmp(text, "NULL") != 0; }

// Both fields are required once this runs. The new object joins world.objects and records that
// list as its owner, so the pickup keeps a pointer to an object on the world's list.
object_base* make_held_object(oat_scope* scope)
{
    object_placement placement;
    parse_object_value(&placement, oat_need_value(scope, "HOLD_REP_OBJECT"));
    object_base* held = object_create_by_type(&placement, oat_need_record(scope, "HOLD_REP_OBJECT_ATTRIBS"));
    held->owning_list = &world.objects;
    list_push(&world.objects, held);
    return held;
}

// INV_ICON_TYPE: absent, INCREMENTAL (one icon step for each item) or
// NORMAL (the icon animates, a count beside it); another word is a
// damaged value, refused with its file and line.
int read_icon_type(oat_scope* scope)
{
    constexpr struct {
        const char* word;
        int incremental;
    } icon_types[] = {{"INCREMENTAL", 1}, {"NORMAL", 0}};
    // An absent field gives 0, the same as NORMAL, and is settled here because the read below
    // supplies no default word.
    if (oat_field_kind(scope, "INV_ICON_TYPE") == OAT_NONE)
        return 0;
    const char* word = oat_get_string(scope, "INV_ICON_TYPE", nullptr);
    for (const auto& type : icon_types)
        if (std::strcmp(word, type.word) == 0)
            return type.incremental;
    // The fixed text is 57 characters and %.80s admits at most 80 more, so the longest message
    // takes 138 bytes with its terminator.
    char message[160];
    std::snprintf(message, sizeof message, "ERROR: INV_ICON_TYPE \"%.80s\" is neither INCREMENTAL nor NORMAL",
                  escaped_text(word).c_str());
    oat_error(message, nullptr, oat_need_value(scope, "INV_ICON_TYPE"));
}

}  // namespace

int item_name_hash(const char* name)
{
    // Unsigned, so that sums wrap instead of overflowing a signed int; digits and spaces lie below
    // 64 and give negative terms. For "Key" the terms are 11 x 26, 5 x 27 and 25 x 24, which make
    // 1021.
    uint32_t sum = 0;
    for (int i = 0; i < ITEM_NAME_MAX && name[i]; ++i) {
        // The cast keeps bytes above 127 from reaching toupper as negative values, which it does
        // not accept.
        const int c = std::toupper(static_cast<unsigned char>(name[i]));
        sum += static_cast<uint32_t>((c - 64) * (i ^ 26));
    }
    return static_cast<int>(sum);
}

pickup_def* pickup_read(object_base* owner, oat_scope* scope)
{
    if (!oat_get_bool(scope, "CAN_PICKUP", 0))
        return nullptr;
    // Freed with what it holds when a refusal unwinds the reading.
    const auto end_unfinished = [](pickup_def* p) {
        pickup_free(p);
        mem_free(p);
    };
    // Zeroed, so that fields not read yet are null when end_unfinished runs partway through.
    std::unique_ptr<pickup_def, decltype(end_unfinished)> pickup(
        static_cast<pickup_def*>(mem_calloc(1, sizeof(pickup_def))), end_unfinished);
    pickup->pickup_actions = action_list_create(oat_get_list(scope, "PICKUP_ACTIONS"));
    pickup->sound = sound_from_attributes(scope, "SOUND", ZONE_SOUND_FLAGS);
    const char* name = oat_get_string(scope, "INV_ITEM_NAME", nullptr);
    // A name of 31 characters just fits with its terminator; the strcpy below relies on a longer
    // one being refused here.
    if (std::strlen(name) > PICKUP_NAME_MAX) {
        const std::string message = "ERROR: INV_ITEM_NAME longer than " + std::to_string(PICKUP_NAME_MAX) +
                                    " chars: \"" + escaped_text(name) + "\"";
        refuse_value_where(message, oat_need_value(scope, "INV_ITEM_NAME"));
    }
    std::strcpy(pickup->name, name);
    pickup->id = item_name_hash(pickup->name);
    pickup->owner = owner;

    const char* held = oat_get_string(scope, "HOLD_REP_OBJECT", "");
    pickup->held_object = named(held) ? make_held_object(scope) : nullptr;
    pickup->no_held_object = pickup->held_object == nullptr;

    const char* actions = oat_get_string(scope, "INV_ACTION_FILE", "");
    if (actions[0]) {
        const oat_value_reading naming(oat_find(scope, "INV_ACTION_FILE"));
        pickup->inventory_actions = iac_read(actions);
    }

    const char* icon = oat_get_string(scope, "INV_ICON", "");
    if (icon[0]) {
        const oat_value_reading naming(oat_find(scope, "INV_ICON"));
        pickup->icon = image_list_load(icon);
    }
    pickup->incremental_icon = read_icon_type(scope);
    const char* merge = oat_get_string(scope, "INV_ITEM_MERGE_NAME", "");
    // Hashed by the same function as id, so the two can be compared and letter case makes no
    // difference.
    pickup->merge_id = merge[0] ? item_name_hash(merge) : 0;
    pickup->points = oat_get_int(scope, "POINTS", 0, INT_MIN, INT_MAX);
    pickup->health = oat_get_real(scope, "HEALTH", 0.0f);

    // Only what the level file places counts towards the level's treasures.
    if (owner->is_treasure && !level_state.level_active)
        level_state.treasures_total += 1;
    // The caller owns the record from here; release keeps end_unfinished from freeing it on
    // return.
    return pickup.release();
}

// held_object is left alone, being an entry of world.objects. Freed pointers are cleared so the
// record keeps no stale addresses.
void pickup_free(pickup_def* pickup)
{
    action_list_free(pickup->pickup_actions);
    pickup->pickup_actions = nullptr;
    iac_free(pickup->inventory_actions);
    pickup->inventory_actions = nullptr;
}
