// Pickups: what turns an INTELLIGENT_ACTOR or a BODY_OBJECT into an
// inventory item the player can take, with its inventory actions read
// from an .iac file.
#pragma once

struct action_list;
struct bitmap_list;
struct oat_scope;
struct object_base;

constexpr int PICKUP_NAME_MAX = 31;
// Characters of an item name that count towards its id.
constexpr int ITEM_NAME_MAX = 127;

// Numeric id of an item name: the sum over the upper-cased name (at most
// ITEM_NAME_MAX characters) of (letter - 64) x (index XOR 26).
int item_name_hash(const char* name);

enum iac_action_type : int {
    IAC_PLAYFLIC = 0,   // play the movie once the inventory holds count of the item
    IAC_TRANSFORM = 1,  // a known word that is not accepted
};

struct iac_action {
    int type;
    int count;
    char* movie_name;  // owned
    iac_action* next;
};

struct pickup_def {
    char name[PICKUP_NAME_MAX + 1];  // INV_ITEM_NAME
    int merge_id;                    // INV_ITEM_MERGE_NAME's hash, 0 when empty
    int id;                          // the name's hash
    int incremental_icon;            // INV_ICON_TYPE INCREMENTAL
    object_base* held_object;        // HOLD_REP_OBJECT, enabled once when taken
    object_base* owner;
    int no_held_object;
    bitmap_list* icon;              // INV_ICON
    iac_action* inventory_actions;  // INV_ACTION_FILE, in file order
    int sound;                      // SOUND, played when taken
    action_list* pickup_actions;    // PICKUP_ACTIONS
    int points;                     // POINTS
    float health;                   // HEALTH
};

// The owner's pickup definition, or null when CAN_PICKUP is not TRUE.
pickup_def* pickup_read(object_base* owner, oat_scope* scope);
// Frees what the definition holds; the owner frees the definition.
void pickup_free(pickup_def* pickup);

// NAME.iac: lines "count action movie" (PLAYFLIC only); lines that do not
// begin with a digit are skipped. A missing file, an unknown action word
// and TRANSFORM are fatal.
iac_action* iac_read(const char* name);
void iac_free(iac_action* actions);
