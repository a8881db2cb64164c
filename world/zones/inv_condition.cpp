// Inventory conditions.
#include "world/zones/inv_condition.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "base/whole_number.h"
#include "core/oat.h"
#include "world/classes/pickup.h"
#include "world/game_hooks.h"
#include "world/objects/object_naming.h"

namespace {

// The item name and the count are split by the first blank among the
// first 20 characters.
constexpr size_t SPLIT_WINDOW = 20;

}  // namespace

inv_condition* inv_condition_read(oat_scope* scope)
{
    const char* text = oat_get_string(scope, "INV_CONDITION", "NULL");
    if (std::strcmp(text, "NULL") == 0)
        return nullptr;
    // Read whole before the condition is made: a refusal leaves nothing behind.
    inv_condition read{};
    read.delete_flag = oat_get_bool(scope, "INV_DELETE", 0);
    std::string copy(text);
    size_t window = std::min(copy.size(), SPLIT_WINDOW);
    size_t blank = copy.find(' ');
    if (blank != std::string::npos && blank < window) {
        read.item_id = item_name_hash(copy.substr(0, blank).c_str());
        // As atoi reads it, but no count past the int range.
        const whole_number_read count = whole_number_at(copy.c_str() + blank + 1, INT_MIN, INT_MAX);
        if (count.end && !count.in_range)
            refuse_value_where("ERROR: the count of INV_CONDITION \"" + escaped_text(copy) + "\" must lie from " +
                                   std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX),
                               oat_need_value(scope, "INV_CONDITION"));
        read.count = int(count.value);
        if (read.count == 0)
            read.count = 1;
    }
    return new inv_condition(read);
}

void inv_condition_consume(const inv_condition* condition)
{
    world_game.inventory_consume(condition->item_id);
}

void inv_condition_free(inv_condition* condition) { delete condition; }
