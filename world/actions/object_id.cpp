// Object IDs and ID lists.
#include "world/actions/object_id.h"

#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/oat.h"
#include "world/objects/object_naming.h"
#include "world/world.h"

namespace {

// `where` names the line the ID was read from in the refusals.
void copy_id(char* id, const char* text, const std::string& where, bool anonymous_allowed)
{
    // This must come before the copy: 15 characters and the terminator just fill an ID buffer, and
    // strcpy checks nothing.
    if (std::strlen(text) > OBJECT_ID_LEN - 1) {
        const std::string message = "ERROR: ID string longer than " + std::to_string(OBJECT_ID_LEN - 1) +
                                    " chars: \"" + escaped_text(text) + "\"";
        refuse_where(message, where);
    }
    std::strcpy(id, text);
    if (!anonymous_allowed && id[0] == '\0')
        refuse_where("ERROR: anonymous ID not ok!", where);
}

}  // namespace

void object_id_read(char* id, oat_scope* scope, int anonymous_allowed)
{
    // A scope without ID reads as the empty string, so it is refused unless anonymous_allowed is
    // set.
    copy_id(id, oat_get_string(scope, "ID", ""), field_where(scope, "ID"), anonymous_allowed);
}

void object_id_from_value(char* id, oat_value* value)
{
    copy_id(id, oat_value_string(value), value_where(value), false);
}

bool object_id_equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

void objects_with_id(const char* id, void (*fn)(object_base* object, void* data), void* data)
{
    for (list_node* node = world.objects; node;) {
        // next is taken before fn runs, so fn may unlink or free the object it is given, but not
        // the one after it.
        list_node* next = node->next;
        auto* object = static_cast<object_base*>(node->data);
        if (object_id_equal(object->id, id))
            fn(object, data);
        node = next;
    }
}

void id_list_read(id_list* list, oat_list* strings)
{
    list->ids.clear();
    for (int i = 0; i < strings->count; ++i) {
        object_id id{};
        oat_value* value = strings->entries[i].value;
        // Empty strings pass here, unlike in object_id_from_value, and duplicates are kept, so
        // positions in ids match those in strings.
        copy_id(id.data(), oat_value_string(value), value_where(value), true);
        list->ids.push_back(id);
    }
}

bool id_list_contains(const id_list* list, const char* id)
{
    // A linear scan that stops at the first match; an empty list contains nothing, and an empty id
    // matches only an empty entry.
    for (const object_id& entry : list->ids)
        if (object_id_equal(entry.data(), id))
            return true;
    return false;
}
