// Body-animation message lists and the animation mode of the ticked creature.
#include "actors/creature_anim.h"

#include "core/memory.h"
#include "core/oat.h"
#include "core/random.h"
#include "world/bodies/anim_list.h"
#include "world/bodies/body.h"
#include "world/objects/object.h"
#include "world/world.h"

// Reads, sends and frees lists of body-animation messages, and gets or sets the mode and speed of
// the ticked creature's animations. Sending and the mode functions go through
// world.current_object, so they act on the right creature only while the world is running it. A
// list is filled by anim_messages_read, sent any number of times and then released by
// anim_messages_free.
void anim_messages_read(anim_messages* list, oat_scope* scope, const char* key)
{
    *list = anim_messages{0, nullptr};
    if (!scope || oat_field_kind(scope, key) == OAT_NONE)
        return;
    oat_list* records = oat_need_list(scope, key);
    if (records->count == 0)
        return;
    list->count = records->count;
    list->messages =
        static_cast<object_message*>(mem_calloc(static_cast<size_t>(list->count), sizeof(object_message)));
    // The attribute list holds the last record of the file first.
    for (int i = 0; i < list->count; ++i) {
        // Reading from the end restores file order: with three records, message 0 comes from entry
        // 2 and message 2 from entry 0.
        oat_scope* record =
            oat_value_record(records->entries[static_cast<size_t>(list->count - 1 - i)].value);
        message_init(&list->messages[i], TARGET_BODY_ANIM, record);
    }
}

void anim_messages_free(anim_messages* list)
{
    // Each message is released before the array that holds it. The list is then emptied, so a
    // later send does nothing.
    for (int i = list->count - 1; i >= 0; --i)
        message_free(&list->messages[i]);
    mem_free(list->messages);
    *list = anim_messages{0, nullptr};
}

void anim_message_deliver(const object_message& message)
{
    // With no object being ticked the message is dropped.
    if (object_base* o = world.current_object)
        object_handle_message(o, &message);
}

void anim_messages_send_all(const anim_messages* list)
{
    for (int i = 0; i < list->count; ++i)
        anim_message_deliver(list->messages[i]);
}

void anim_messages_send_one(const anim_messages* list)
{
    if (list->count == 0)
        return;
    // A single message is sent without a draw, which leaves the random sequence untouched.
    anim_message_deliver(list->messages[list->count == 1 ? 0 : random_int(list->count)]);
}

Geom_Anim_List* creature_anims()
{
    object_base* o = world.current_object;
    // The get_body operation is optional, but ops itself must be set.
    if (!o || !o->ops->get_body)
        return nullptr;
    body* b = o->ops->get_body(o);
    return b ? b->anims : nullptr;
}

int creature_mode()
{
    Geom_Anim_List* list = creature_anims();
    // The -1 cannot be mistaken for a key-frame mode such as the cobra's 3.
    return list ? anim_list_get_mode(list, nullptr, nullptr) : -1;
}

void creature_set_mode(int mode)
{
    if (Geom_Anim_List* list = creature_anims())
        anim_list_set_mode(list, mode);
}

void creature_set_fps(float fps)
{
    if (Geom_Anim_List* list = creature_anims())
        anim_list_set_fps(list, fps);
}
