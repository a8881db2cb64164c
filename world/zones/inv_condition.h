// Inventory conditions: an item and a count that the inventory must hold
// for a zone's entry or an action to run, and whether one is taken.
#pragma once

struct oat_scope;

struct inv_condition {
    int item_id;  // item_name_hash of the item name
    int count;
    int delete_flag;  // INV_DELETE: one of the item is taken
};

// INV_CONDITION ("NULL": none, gives null) and INV_DELETE.
inv_condition* inv_condition_read(oat_scope* scope);
// Takes one of the condition's item.
void inv_condition_consume(const inv_condition* condition);
void inv_condition_free(inv_condition* condition);
