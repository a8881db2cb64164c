// Entries of a body's animation queue: which animation plays, from which
// frame, how fast and how often, whether the next entry may cut in, the
// animation modes it reports, the sounds it starts at given frames and the
// actions it fires when it reaches the head. Read from the records of an
// ANIMATION_LIST or a DEFAULT_ANIMATION_LIST.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "core/maths.h"

struct action_list;
struct anim_node;
struct oat_scope;
struct Geom_Anim_List;

// Loop_Type, Play_Type and Interrupt_Type values.
constexpr uint8_t ANIM_LOOP = 0;
constexpr uint8_t ANIM_LOCK = 1;
constexpr uint8_t ANIM_INDEF = 0;
constexpr uint8_t ANIM_TIMES = 1;
constexpr uint8_t ANIM_SECONDS = 2;
constexpr uint8_t ANIM_IGNORE = 0;
constexpr uint8_t ANIM_CUT = 1;
constexpr uint8_t ANIM_SYNC = 2;

// Numbers of a SET_MODE text: frame-mode pairs.
constexpr int MAX_SET_MODE_ENTRIES = 20;
// The INIT_MODE and EXIT_MODE of an entry that has none.
constexpr int ANIM_MODE_UNSET = INT_MIN;
constexpr int ANIM_ENTRY_NAME_LEN = 16;  // 15 characters and the terminator

// A sound an entry starts when its playback passes the start frame.
struct anim_sound {
    int index;  // sound index, -1 none
    int start_frame;
    float random_exclude;  // SOUND_RANDOM_EXCLUDE: chance 0..1 that it plays
};

struct set_mode_pair {
    float frame;
    int mode;
};

struct anim_queue_entry {
    int from_defaults;  // a copy of a default entry: shares its actions and sounds
    char entry_name[ANIM_ENTRY_NAME_LEN];
    anim_node* animation;
    float frame;
    float previous_frame;  // frame at the start of the last step
    float loop_start;
    float loop_end;
    int has_looped;  // 1 once playing inside the loop range
    float delay;     // above 0: a pause that plays no animation
    uint8_t loop_type;
    uint8_t play_type;
    uint8_t interrupt_type;
    float fps;           // negative plays backwards
    float repeat_value;  // passes left (TIMES) or seconds left (SECONDS)
    int play_default_when_done;
    int max_repeat;  // default entries: most picks in a row (0 no limit)
    int set_mode_count;
    int init_mode;
    int exit_mode;
    int init_applied;
    int exit_applied;
    set_mode_pair set_modes[MAX_SET_MODE_ENTRIES / 2];
    int sound_count;
    anim_sound* sounds;  // kept in the list's sound arrays; may be null
    action_list* enter_actions;
    int actions_fired;
    int weight;
    // Whether this entry registered its sounds and made its action list
    // itself (a copy of a default entry may add its own through QUEUE_MODIFY).
    int owns_sounds;
    int owns_actions;
};

void queue_entry_defaults(Geom_Anim_List* list, anim_queue_entry* entry);
// Reads a record into an entry. With reset the entry starts from the
// defaults; without, only the fields the record names change. Returns 0
// when the record is ignored (IGNORE_IF_PRESENT names a queued entry): the
// entry is then untouched. may_force_to_top is set only by queue_add;
// FORCE_TO_TOP then empties the queue and *entry is moved to its new tail.
int queue_entry_read(Geom_Anim_List* list, oat_scope* record, anim_queue_entry** entry, int reset,
                     int may_force_to_top);
// A number or a range "[a b]" (then a random value inside it), held to
// [lowest, highest]. A default of 1e37 makes the key required.
float anim_value_read(oat_scope* scope, const char* key, float lowest, float highest, float default_value,
                      int whole);
// The (frame, mode) pairs of a SET_MODE text; a bad text is fatal, naming
// `where` (its line) when given.
void set_mode_parse(anim_queue_entry* entry, const char* text, const std::string& where = "");
// The sounds of a record (its own SOUND, then its ANIM_SOUNDS); null and
// count 0 when there are none or sound is off.
anim_sound* anim_sounds_read(int* count, oat_scope* scope, const char* sound_key, const char* list_key);
void anim_sounds_release(anim_queue_entry* entry);
// Starts the entry's sounds whose start frames the last step passed.
void anim_sounds_fire(const vec3& position, Geom_Anim_List* list, anim_queue_entry* entry);
// Moves every sound of every queue slot to the position.
void anim_sounds_follow(const vec3& position, Geom_Anim_List* list);
void enter_actions_fire(anim_queue_entry* entry);
// Releases what the entry owns.
void queue_entry_deinit(anim_queue_entry* entry);
