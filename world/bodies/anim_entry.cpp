// Reading and releasing animation queue entries.
#include "world/bodies/anim_entry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/decimal.h"
#include "core/keywords.h"
#include "core/oat.h"
#include "core/random.h"
#include "core/whole.h"
#include "world/actions/action.h"
#include "world/bodies/anim_list.h"
#include "world/objects/object_naming.h"

namespace {

// Turns attribute records into animation queue entries and releases what those entries own.
// queue_entry_read does the main work: it resets the entry through queue_entry_defaults when
// asked, applies the fields the record names, reading ranged numbers with anim_value_read and mode
// pairs with set_mode_parse, then settles conflicting types and attaches sounds and actions. ANIM
// is handled before the frame fields because they are held to the length of the chosen animation.
// Playback later calls enter_actions_fire, and queue_entry_deinit ends an entry, going by its owns
// flags.
constexpr float ANIM_REQUIRED = 1e37f;
constexpr float ANIM_MAX_WEIGHT = 32767.0f;

bool is_value_separator(char c)
{
    // Brackets and commas count as blanks, so "[10 20]", "10,20" and "10 20" all split into 10 and
    // 20.
    return c == ' ' || c == '\t' || c == '[' || c == ']' || c == ',' || c == '\r' || c == '\n';
}

bool is_set_mode_separator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')' || c == '\r' || c == '\n';
}

// The whole token as one decimal number.
bool token_number(const std::string& token, float* out)
{
    const char* end = decimal_parse_float(token.c_str(), out);
    return end && *end == '\0';
}

// Splits text at the separators; every piece must be a number.
template <typename Separator> std::vector<std::string> split(const char* text, Separator is_separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* p = text;; ++p) {
        if (*p == '\0' || is_separator(*p)) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
            if (*p == '\0')
                break;
        } else {
            piece.push_back(*p);
        }
    }
    return pieces;
}

int last_frame_of(const anim_queue_entry* entry)
{
    return entry->animation ? entry->animation->last_frame : 0;
}

// A uniform draw in 0..32767 from the generator kept apart from random_int.
float anim_random_unit() { return float(crt_rand()) / 32767.0f; }

void copy_entry_name(anim_queue_entry* entry, oat_scope* record)
{
    const char* name = oat_get_string(record, "ENTRY_NAME", nullptr);
    // Fifteen characters pass and sixteen are refused, which leaves room for the terminator strcpy
    // adds.
    if (std::strlen(name) >= ANIM_ENTRY_NAME_LEN) {
        const std::string message = "ANIM: ENTRY_NAME too long: '" + escaped_text(name) + "'\n";
        refuse_value_where(message, oat_need_value(record, "ENTRY_NAME"));
    }
    std::strcpy(entry->entry_name, name);
}

}  // namespace

// Overwrites the whole entry without releasing anything, so an entry that owns an action list has
// to go through queue_entry_deinit first. Defaults come from the first animation; with no
// animations the entry has none, and its fps and loop_end are 0.
void queue_entry_defaults(Geom_Anim_List* list, anim_queue_entry* entry)
{
    *entry = anim_queue_entry{};
    anim_node* first = list->nodes;
    entry->animation = first;
    entry->loop_end = first ? float(first->last_frame) - ANIM_FRAME_MARGIN : 0.0f;
    entry->loop_type = ANIM_LOOP;
    entry->play_type = ANIM_INDEF;
    entry->interrupt_type = ANIM_IGNORE;
    entry->fps = first ? first->rate : 0.0f;
    entry->play_default_when_done = 1;
    entry->init_mode = ANIM_MODE_UNSET;
    entry->exit_mode = ANIM_MODE_UNSET;
    entry->weight = 1;
}

// Brings a real or a text to a low and a high bound, clips both to the allowed range and draws
// between them. A missing key returns default_value as it stands, with no range check and no draw.
float anim_value_read(oat_scope* scope, const char* key, float lowest, float highest, float default_value,
                      int whole)
{
    oat_value* value = oat_resolve(scope, key, 0).value;
    if (!value) {
        if (default_value == ANIM_REQUIRED) {
            // Named with the record it is missing from.
            const std::string message = std::string("ANIM: Need value: '") + key + "'\n";
            refuse_where(message, scope_where(scope));
        }
        return default_value;
    }
    // A damaged value is refused with the file and line it was read from.
    const auto refuse = [value](const std::string& message) { refuse_value_where(message, value); };
    const std::string invalid = std::string("ANIM: Invalid ") + key;
    float low = 0, high = 0;
    if (oat_value_kind(value) == OAT_REAL) {
        low = high = std::fmax(oat_value_real(value), 0.0f);
    } else if (oat_value_kind(value) == OAT_STRING) {
        const char* text = oat_value_string(value);
        const std::vector<std::string> pieces = split(text, is_value_separator);
        if (pieces.size() > 2)
            refuse(invalid + ": '" + escaped_text(text) + "'\n");
        float numbers[2] = {};
        for (size_t i = 0; i < pieces.size(); ++i)
            if (!token_number(pieces[i], &numbers[i]))
                refuse(invalid + " (scanf failed): '" + escaped_text(text) + "'\n");
        if (pieces.empty())
            refuse(invalid + " (scanf failed): '" + escaped_text(text) + "'\n");
        low = numbers[0];
        high = pieces.size() == 2 ? numbers[1] : numbers[0];
        // A reversed range is accepted: "[20 10]" reads as 10 to 20.
        if (high < low)
            std::swap(low, high);
    } else {
        refuse(invalid + ": '" + oat_kind_names[oat_value_kind(value)] + "'\n");
    }
    if (whole) {
        low = std::floor(low);
        high = std::floor(high);
    }
    // Only a range wholly outside the limits is refused. FPS "[500 900]" overlaps -600 to 600 and
    // is cut to 500 to 600 below.
    if (high < lowest || low > highest)
        refuse(std::string("ANIM: Value for ") + key + " is out of range\n");
    low = std::fmax(low, lowest);
    high = std::fmin(high, highest);
    // The draw is taken for every value read, a single number included,
    // so the values after it follow the same sequence either way.
    float result = low + anim_random_unit() * (high - low);
    return whole ? std::floor(result) : result;
}

void set_mode_parse(anim_queue_entry* entry, const char* text, const std::string& where)
{
    const auto refuse = [&where](const std::string& message) { refuse_where(message, where); };
    const std::string invalid = "ANIM: Invalid SET_MODE string: '" + escaped_text(text) + "'\n";
    const std::vector<std::string> pieces = split(text, is_set_mode_separator);
    float numbers[MAX_SET_MODE_ENTRIES];
    int count = 0;
    for (const std::string& piece : pieces) {
        if (count == MAX_SET_MODE_ENTRIES)
            refuse("ANIM: Increase MAX_SET_MODE_ENTRIES!\n");
        if (!token_number(piece, &numbers[count]))
            refuse(invalid);
        ++count;
    }
    if (count == 0)
        refuse("ANIM: SET_MODE string is empty!\n");
    if (count % 2 != 0)
        refuse(invalid);
    int modes[MAX_SET_MODE_ENTRIES / 2];
    // Numbers alternate frame and mode, so the odd positions are converted: "0 5 12 6" becomes
    // mode 5 at frame 0 and mode 6 at frame 12. The entry is written only once every mode has
    // converted.
    for (int i = 0; i < count / 2; ++i)
        if (!whole_within(numbers[2 * i + 1], INT_MIN, INT_MAX, &modes[i]))
            refuse("ANIM: a SET_MODE mode lies beyond the int range: '" + escaped_text(text) + "'\n");
    entry->set_mode_count = count / 2;
    for (int i = 0; i < count / 2; ++i)
        entry->set_modes[i] = {numbers[2 * i], modes[i]};
}

int queue_entry_read(Geom_Anim_List* list, oat_scope* record, anim_queue_entry** slot, int reset,
                     int may_force_to_top)
{
    // Decided before anything is changed, since a return of 0 promises an untouched entry.
    if (oat_field_kind(record, "IGNORE_IF_PRESENT") != OAT_NONE &&
        queue_find_entry(list, oat_get_string(record, "IGNORE_IF_PRESENT", nullptr)))
        return 0;
    // Emptying the queue can move the tail, so the slot the caller passed is replaced, and e is
    // read from it only afterwards.
    if (reset && may_force_to_top && oat_get_bool(record, "FORCE_TO_TOP", 0)) {
        queue_reset(list);
        *slot = &list->queue[list->tail];
    }
    anim_queue_entry* e = *slot;
    if (reset)
        queue_entry_defaults(list, e);

    bool start_frame_to_set = false;
    if (oat_field_kind(record, "ANIM") != OAT_NONE) {
        const char* name = oat_get_string(record, "ANIM", nullptr);
        anim_node* node = anim_node_find(list, name);
        if (!node) {
            const std::string message = "ANIM: Invalid animation: '" + escaped_text(name) + "'\n";
            refuse_value_where(message, oat_need_value(record, "ANIM"));
        }
        // Taken before the animation is replaced. Without reset, a new animation of the same
        // length keeps the current frame and loop range; a different length starts the loop range
        // afresh.
        const int old_last = last_frame_of(e);
        e->animation = node;
        if (reset || node->last_frame != old_last) {
            e->loop_start = 0;
            e->has_looped = 0;
            e->loop_end = float(node->last_frame) - ANIM_FRAME_MARGIN;
            start_frame_to_set = true;
        }
    }
    const float end_frame = float(last_frame_of(e)) - ANIM_FRAME_MARGIN;

    if (oat_field_kind(record, "FPS") != OAT_NONE)
        e->fps = anim_value_read(record, "FPS", -600, 600, 0, 0);
    if (oat_field_kind(record, "LOOP_TYPE") != OAT_NONE)
        e->loop_type = uint8_t(enum_lookup_field(Loop_Type, record, "LOOP_TYPE", "Loop_Type"));
    if (oat_field_kind(record, "INTERRUPT_TYPE") != OAT_NONE)
        e->interrupt_type =
            uint8_t(enum_lookup_field(Interrupt_Type, record, "INTERRUPT_TYPE", "Interrupt_Type"));
    if (oat_field_kind(record, "PLAY_TYPE") != OAT_NONE) {
        e->play_type = uint8_t(enum_lookup_field(Play_Type, record, "PLAY_TYPE", "Play_Type"));
        // A missing REPEAT_VALUE reads as 0, and settle_head drops a TIMES or SECONDS entry at 0
        // as spent. TIMES takes a whole number, while SECONDS may have a fraction.
        if (e->play_type == ANIM_INDEF)
            e->repeat_value = 0;
        else
            e->repeat_value =
                anim_value_read(record, "REPEAT_VALUE", 0, 1e37f, 0, e->play_type == ANIM_TIMES);
    }
    if (oat_field_kind(record, "DELAY") != OAT_NONE)
        e->delay = anim_value_read(record, "DELAY", 0, 1e37f, 0, 0);
    if (oat_field_kind(record, "PLAY_DEFAULT_WHEN_DONE") != OAT_NONE)
        e->play_default_when_done = oat_need_bool(record, "PLAY_DEFAULT_WHEN_DONE");
    if (oat_field_kind(record, "LOOP_START_FRAME") != OAT_NONE)
        e->loop_start = anim_hold(std::floor(oat_need_real(record, "LOOP_START_FRAME")), 0, end_frame);
    // Adding 0.999 keeps the whole end frame in the loop: 10 becomes 10.999, unless the animation
    // ends earlier.
    if (oat_field_kind(record, "LOOP_END_FRAME") != OAT_NONE)
        e->loop_end = anim_hold(std::floor(oat_need_real(record, "LOOP_END_FRAME")) + 0.999f, 0, end_frame);
    if (oat_field_kind(record, "HAS_LOOPED") != OAT_NONE)
        e->has_looped = oat_need_bool(record, "HAS_LOOPED");
    if (e->loop_start > e->loop_end)
        refuse_where("ANIM: loop start is higher than loop end\n",
                     fields_where(record, {"LOOP_START_FRAME", "LOOP_END_FRAME"}));

    if (oat_field_kind(record, "BEGIN_FRAME") != OAT_NONE) {
        e->frame = anim_value_read(record, "BEGIN_FRAME", -1, end_frame, 0, 0);
        // A negative value asks for a random start anywhere in the animation; has_looped is
        // cleared because that frame may lie outside the loop.
        if (e->frame < 0) {
            e->frame = anim_random_unit() * end_frame;
            e->has_looped = 0;
        }
        start_frame_to_set = false;
    }
    // The flag is still set when ANIM restarted the loop range and no BEGIN_FRAME chose a start.
    // Negative fps begins at the far end, since playback runs down towards 0.
    if (start_frame_to_set) {
        if (e->fps < 0)
            e->frame = e->has_looped ? e->loop_end : end_frame;
        else if (e->has_looped)
            e->frame = e->loop_start;
    }
    // A frame outside the loop is still on its way in. Left at 1, has_looped would make
    // queue_entry_finished report the entry finished at once.
    if (e->has_looped && (e->frame < e->loop_start || e->frame > e->loop_end))
        e->has_looped = 0;

    if (oat_field_kind(record, "MAX_REPEAT") != OAT_NONE)
        e->max_repeat = std::max(0, oat_need_int(record, "MAX_REPEAT", INT_MIN, INT_MAX));
    if (oat_field_kind(record, "INIT_MODE") != OAT_NONE)
        e->init_mode = oat_need_int(record, "INIT_MODE", INT_MIN, INT_MAX);
    if (oat_field_kind(record, "EXIT_MODE") != OAT_NONE)
        e->exit_mode = oat_need_int(record, "EXIT_MODE", INT_MIN, INT_MAX);
    if (oat_field_kind(record, "SET_MODE") != OAT_NONE)
        set_mode_parse(e, oat_get_string(record, "SET_MODE", nullptr), field_where(record, "SET_MODE"));
    if (oat_field_kind(record, "ENTRY_NAME") != OAT_NONE)
        copy_entry_name(e, record);

    // These two steps run in this order because the first can feed the second: LOCK, TIMES and
    // IGNORE end as INDEF and CUT. An INDEF entry is never spent, so with IGNORE it would hold up
    // the entries behind it.
    if (e->loop_type == ANIM_LOCK && e->play_type == ANIM_TIMES)
        e->play_type = ANIM_INDEF;
    if (e->play_type == ANIM_INDEF && e->interrupt_type == ANIM_IGNORE)
        e->interrupt_type = ANIM_CUT;

    // Sounds and actions already present are kept, so a copy of a default entry goes on sharing
    // those of the default. The list's sound_arrays holds each new array until
    // Geom_Anim_List_deinit deletes it.
    if (!e->sounds) {
        e->sounds = anim_sounds_read(&e->sound_count, record, "SOUND", "ANIM_SOUNDS");
        if (e->sounds) {
            list->sound_arrays.push_back(e->sounds);
            e->owns_sounds = 1;
        }
    }
    if (!e->enter_actions) {
        e->enter_actions = action_list_create(oat_get_list(record, "ENTER_ACTIONS"));
        e->owns_actions = e->enter_actions != nullptr;
        e->actions_fired = 0;
    }
    if (oat_field_kind(record, "WEIGHT") != OAT_NONE)
        // Held to the range of a random pick, so that the sums of ten stay in an int.
        e->weight = int(std::fmin(anim_value_read(record, "WEIGHT", 1, 1e37f, 1, 1), ANIM_MAX_WEIGHT));
    return 1;
}

void enter_actions_fire(anim_queue_entry* entry)
{
    if (entry->actions_fired || !entry->enter_actions)
        return;
    // Set before firing, so an action that leads back here cannot fire the list again.
    entry->actions_fired = 1;
    action_list_fire(entry->enter_actions);
}

void queue_entry_deinit(anim_queue_entry* entry)
{
    // The owns flags keep a copied default entry from releasing what the default still uses.
    // Pointers and flags are cleared last, because the release calls need them, and a second call
    // then finds nothing to release.
    if (entry->owns_actions)
        action_list_free(entry->enter_actions);
    if (entry->owns_sounds)
        anim_sounds_release(entry);
    entry->enter_actions = nullptr;
    entry->owns_actions = 0;
    entry->sounds = nullptr;
    entry->sound_count = 0;
    entry->owns_sounds = 0;
}
