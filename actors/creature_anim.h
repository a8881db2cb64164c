// What the animated creatures (rats, bats) share: lists of body-animation
// messages they send to their own actor, and the animation mode their
// animations set at key frames. Everything acts on the object being
// ticked (world.current_object).
#pragma once

#include "world/actions/message.h"

struct Geom_Anim_List;
struct oat_scope;

struct anim_messages {
    int count;
    object_message* messages;  // null when count is 0
};

// The optional list field of the scope (null scope: empty); each record
// becomes a BODY_ANIM message, in file order.
void anim_messages_read(anim_messages* list, oat_scope* scope, const char* key);
void anim_messages_free(anim_messages* list);
// Hands one message to the object the world is running now.
void anim_message_deliver(const object_message& message);
// Every message of the list, in order, to the ticked object.
void anim_messages_send_all(const anim_messages* list);
// Count 0 sends nothing, 1 the only message, else one drawn with random_int.
void anim_messages_send_one(const anim_messages* list);

// The ticked object's animation list, or null.
Geom_Anim_List* creature_anims();
// -1 without an animation list.
int creature_mode();
void creature_set_mode(int mode);
void creature_set_fps(float fps);
