// The ring of queued animation entries and the default entries that
// refill it.
#include <cstring>

#include "core/oat.h"
#include "core/random.h"
#include "world/actions/action.h"
#include "world/bodies/anim_list.h"
#include "world/objects/object_naming.h"

namespace {

// Keeps up to nine animation entries in a ring of ten slots and refills it by weighted random
// choice from a separate table of defaults. Live entries run from head up to but not including
// tail, so equal indices mean an empty ring. Message records come in through anim_queue_message,
// which adds, inserts, edits or clears entries. Code that puts a new entry on top calls
// queue_enter_top, and queue_pop and Queue_Insert call queue_exit_top before replacing one, so the
// list's mode follows the top entry.
int ring_next(int i) { return (i + 1) % MAX_ANIM_QUEUE; }

// Adds MAX_ANIM_QUEUE - 1 instead of subtracting 1, so that slot 0 steps back to 9 and the
// remainder is never taken of a negative number.
int ring_previous(int i) { return (i + MAX_ANIM_QUEUE - 1) % MAX_ANIM_QUEUE; }

// Full with one slot still free: head 0 and tail 9 hold nine entries. Filling the tenth would make
// head equal tail, which reads as empty.
bool ring_full(const Geom_Anim_List* list) { return ring_next(list->tail) == list->head; }

bool ring_empty(const Geom_Anim_List* list) { return list->head == list->tail; }

oat_scope* record_at(oat_list* records, int i) { return oat_value_record(records->entries[i].value); }

// A queued copy of a default entry shares the default's actions and
// sounds; before those go, the copies forget them.
void forget_shared(Geom_Anim_List* list, const anim_queue_entry& def)
{
    for (int i = list->head; i != list->tail; i = ring_next(i)) {
        anim_queue_entry& e = list->queue[i];
        if (!e.from_defaults)
            continue;
        // Pointer equality finds the copies of this default; entries that own their actions are
        // left alone. Must run before the default is released, or the copy would keep a dangling
        // pointer.
        if (!e.owns_actions && e.enter_actions == def.enter_actions)
            e.enter_actions = nullptr;
        if (!e.owns_sounds && e.sounds == def.sounds) {
            e.sounds = nullptr;
            e.sound_count = 0;
        }
    }
}

bool named_entry_queued(Geom_Anim_List* list, oat_scope* record, const char* key)
{
    // The field's presence is tested first, so a record without the key counts as not queued and
    // no name is looked up.
    return oat_field_kind(record, key) != OAT_NONE &&
           queue_find_entry(list, oat_get_string(record, key, nullptr));
}

void set_defaults(Geom_Anim_List* list, oat_list* records)
{
    // Queued copies let go of each default before it is released. The copies themselves stay in
    // the ring and play on without the shared parts.
    for (int i = 0; i < list->default_count; ++i) {
        forget_shared(list, list->defaults[i]);
        queue_entry_deinit(&list->defaults[i]);
    }
    list->default_count = 0;
    int count = 0;
    // File order; beyond MAX_DEFAULT_ANIMS the later records are left out.
    for (int i = records->count - 1; i >= 0 && count < MAX_DEFAULT_ANIMS; --i) {
        anim_queue_entry* slot = &list->defaults[count];
        // A record that fails to read does not advance count, so the next one reuses its slot and
        // the table stays without gaps.
        if (!queue_entry_read(list, record_at(records, i), &slot, 1, 0))
            continue;
        slot->delay = 0;
        ++count;
    }
    list->default_count = count;
}

}  // namespace

int queue_count(const Geom_Anim_List* list)
{
    // Adding the ring size keeps the difference positive after a wrap: head 8 and tail 2 give (2 -
    // 8 + 10) % 10 = 4.
    return (list->tail - list->head + MAX_ANIM_QUEUE) % MAX_ANIM_QUEUE;
}

anim_queue_entry* queue_add(Geom_Anim_List* list, oat_scope* record)
{
    // FORCE_TO_TOP empties even a full ring.
    if (ring_full(list) && !oat_get_bool(record, "FORCE_TO_TOP", 0))
        return nullptr;
    anim_queue_entry* slot = &list->queue[list->tail];
    if (!queue_entry_read(list, record, &slot, 1, 1))
        return nullptr;
    // Tested after the read, because a FORCE_TO_TOP record may have emptied the ring, and before
    // tail moves, after which the ring can't look empty. An entry that lands in an empty ring is
    // on top at once and needs its entry mode applied.
    const bool was_empty = ring_empty(list);
    list->tail = ring_next(list->tail);
    if (was_empty)
        queue_enter_top(list);
    return slot;
}

void Queue_Insert(Geom_Anim_List* list, oat_list* records)
{
    // Records are stored newest first and each goes in front of the last, so the first record in
    // the file ends up on top.
    for (int i = 0; i < records->count; ++i) {
        oat_scope* record = record_at(records, i);
        if (named_entry_queued(list, record, "INSERT_IF_NOT_PRESENT") ||
            named_entry_queued(list, record, "IGNORE_IF_PRESENT"))
            continue;
        if (ring_empty(list)) {
            queue_add(list, record);
            continue;
        }
        // Makes room by dropping the entry furthest from the top; with head 3 and tail 2, slot 1
        // is released and becomes the new tail.
        if (ring_full(list)) {
            list->tail = ring_previous(list->tail);
            queue_entry_deinit(&list->queue[list->tail]);
        }
        queue_exit_top(list);
        anim_queue_entry& old_head = list->queue[list->head];
        // The displaced entry will come to the top again later. Clearing these marks lets its
        // actions and its entry and exit modes apply a second time.
        old_head.actions_fired = 0;
        old_head.init_applied = 0;
        old_head.exit_applied = 0;
        list->head = ring_previous(list->head);
        anim_queue_entry* slot = &list->queue[list->head];
        queue_entry_read(list, record, &slot, 1, 0);
        queue_enter_top(list);
    }
}

void Add_Random_Entry(Geom_Anim_List* list, oat_list* records)
{
    if (records->count == 0)
        return;
    if (records->count > MAX_ANIM_QUEUE) {
        // Named with the first record past the limit (the list runs newest first).
        const oat_value* extra = records->entries[size_t(records->count - 1 - MAX_ANIM_QUEUE)].value;
        refuse_value_where("ANIM: Add_Random_Entry: Too many entries!\n", extra);
    }
    // Running totals, one per record; the limit check above keeps the list within this array.
    int sums[MAX_ANIM_QUEUE];
    int total = 0;
    for (int i = 0; i < records->count; ++i) {
        total += int(anim_value_read(record_at(records, i), "WEIGHT", 1, 32767, 1, 1));
        sums[i] = total;
    }
    // Picks the first record whose running total exceeds the draw. Weights 2, 3 and 5 give totals
    // 2, 5 and 10, so a draw of 4 takes the second record.
    const int r = random_int(total);
    for (int i = 0; i < records->count; ++i)
        if (sums[i] > r) {
            queue_add(list, record_at(records, i));
            return;
        }
}

void queue_pick_default(Geom_Anim_List* list)
{
    if (list->default_count == 0 || ring_full(list))
        return;
    int pick = 0;
    // With a single default there is nothing to draw, and its repeat limit is not consulted.
    if (list->default_count > 1) {
        int total = 0;
        for (int i = 0; i < list->default_count; ++i)
            total += list->defaults[i].weight;
        // Redraws while the pick is the animation chosen last time and has used up its max_repeat;
        // 0 means no limit. The 64 tries bound the loop when no other default can win, and the
        // last pick then stands.
        for (int draw = 0; draw < 64; ++draw) {
            const int r = random_int(total);
            int sum = 0;
            // Stops one short of the end, so the last default takes whatever is left. Weights 1
            // and 3: a draw of 0 picks the first, 1 to 3 the second.
            for (pick = 0; pick < list->default_count - 1; ++pick) {
                sum += list->defaults[pick].weight;
                if (sum > r)
                    break;
            }
            const anim_queue_entry& d = list->defaults[pick];
            if (!(d.animation == list->last_default && d.max_repeat != 0 &&
                  d.max_repeat <= list->repeat_count))
                break;
        }
    }
    const anim_queue_entry& chosen = list->defaults[pick];
    // repeat_count counts picks in a row of the same animation, so a different one starts it again
    // from 0.
    if (chosen.animation != list->last_default) {
        list->repeat_count = 0;
        list->last_default = chosen.animation;
    }
    ++list->repeat_count;
    anim_queue_entry& slot = list->queue[list->tail];
    // A plain copy that points at the default's actions and sounds. The owner marks are cleared so
    // the copy doesn't claim them, and from_defaults lets forget_shared find it.
    slot = chosen;
    slot.from_defaults = 1;
    slot.owns_actions = 0;
    slot.owns_sounds = 0;
    const bool was_empty = ring_empty(list);
    list->tail = ring_next(list->tail);
    if (was_empty)
        queue_enter_top(list);
}

void queue_reset(Geom_Anim_List* list)
{
    // Releases the entries without calling queue_exit_top, so the exit mode of the top entry is
    // not written.
    for (int i = list->head; i != list->tail; i = ring_next(i))
        queue_entry_deinit(&list->queue[i]);
    list->head = list->tail = 0;
}

anim_queue_entry* queue_pop(Geom_Anim_List* list)
{
    if (!ring_empty(list)) {
        // The old entry's exit mode is written before the new top's entry mode, so the new one
        // wins when both are set.
        queue_exit_top(list);
        queue_entry_deinit(&list->queue[list->head]);
        list->head = ring_next(list->head);
        if (!ring_empty(list))
            queue_enter_top(list);
    }
    // Never null: when the ring is empty this is an unused slot, so callers must check for
    // emptiness themselves.
    return &list->queue[list->head];
}

void queue_enter_top(Geom_Anim_List* list)
{
    anim_queue_entry& e = list->queue[list->head];
    // init_applied makes this happen once per stay on top, however often it is called.
    // ANIM_MODE_UNSET leaves the list's mode as it was.
    if (!e.init_applied && e.init_mode != ANIM_MODE_UNSET) {
        anim_list_write_mode(list, e.init_mode);
        e.init_applied = 1;
    }
}

void queue_exit_top(Geom_Anim_List* list)
{
    anim_queue_entry& e = list->queue[list->head];
    // exit_applied guards against writing the exit mode twice for the same stay on top.
    if (!e.exit_applied && e.exit_mode != ANIM_MODE_UNSET) {
        anim_list_write_mode(list, e.exit_mode);
        e.exit_applied = 1;
    }
}

anim_queue_entry* queue_find_entry(Geom_Anim_List* list, const char* name)
{
    // Searches from the top down, so among entries with the same name the one due soonest is
    // found.
    for (int i = list->head; i != list->tail; i = ring_next(i))
        if (std::strcmp(list->queue[i].entry_name, name) == 0)
            return &list->queue[i];
    return nullptr;
}

anim_node* anim_node_find(Geom_Anim_List* list, const char* name)
{
    // The text NULL is a request for a random animation, not a name to look up.
    if (std::strcmp(name, "NULL") == 0)
        return Pick_Random_Anim(list);
    for (anim_node* node = list->nodes; node; node = node->next)
        if (std::strcmp(node->name, name) == 0)
            return node;
    return nullptr;
}

anim_node* Pick_Random_Anim(Geom_Anim_List* list)
{
    int count = 0;
    for (anim_node* node = list->nodes; node; node = node->next)
        ++count;
    // An empty list yields null and a single animation is returned without a random draw.
    if (count < 2)
        return list->nodes;
    anim_node* node = list->nodes;
    for (int i = random_int(count); i > 0; --i)
        node = node->next;
    return node;
}

void anim_queue_message(Geom_Anim_List* list, int type, oat_list* records)
{
    switch (type) {
    case QUEUE_ADD_CLEAR: queue_reset(list); [[fallthrough]];
    case QUEUE_ADD:
        // Walks backwards to queue in file order. When the ring is full, queue_add turns a record
        // away and the loop goes on with the next.
        for (int i = records->count - 1; i >= 0; --i)
            queue_add(list, record_at(records, i));
        break;
    case QUEUE_MODIFY:
        for (int i = records->count - 1; i >= 0; --i) {
            oat_scope* record = record_at(records, i);
            anim_queue_entry* target = nullptr;
            // MODIFY_IF_PRESENT is tried first and does nothing when its name isn't queued.
            // ADD_IF_NOT_PRESENT adds a new entry and never edits one. A record with neither key
            // edits the top entry, if there is one.
            if (oat_field_kind(record, "MODIFY_IF_PRESENT") != OAT_NONE) {
                target = queue_find_entry(list, oat_get_string(record, "MODIFY_IF_PRESENT", nullptr));
            } else if (oat_field_kind(record, "ADD_IF_NOT_PRESENT") != OAT_NONE) {
                if (!named_entry_queued(list, record, "ADD_IF_NOT_PRESENT"))
                    queue_add(list, record);
            } else if (!ring_empty(list)) {
                target = &list->queue[list->head];
            }
            if (target)
                queue_entry_read(list, record, &target, 0, 0);
        }
        break;
    case QUEUE_ADD_RANDOM: Add_Random_Entry(list, records); break;
    case QUEUE_CLEAR: queue_reset(list); break;
    case QUEUE_CLEAR_DEFAULT:
        queue_reset(list);
        queue_pick_default(list);
        break;
    case QUEUE_INSERT: Queue_Insert(list, records); break;
    case SET_DEFAULT: set_defaults(list, records); break;
    default: break;
    }
}
