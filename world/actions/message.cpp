// Object messages.
#include "world/actions/message.h"

#include "core/keywords.h"
#include "core/oat.h"

// Fills a message with its kind and a private copy of the scope, which message_free must later
// give back.
void message_init(object_message* message, int kind, const oat_scope* scope)
{
    message->kind = static_cast<uint8_t>(kind);
    message->params = oat_copy(scope);
}

void message_init_target(object_message* message, oat_scope* scope)
{
    message_init(message, enum_lookup_field(Message_Target_Type, scope, "TARGET", "Message_Target_Type"),
                 scope);
}

void message_free(object_message* message)
{
    if (message->params) {
        oat_free(message->params);
        delete message->params;
        // Clearing the pointer lets message_free run twice on one message without harm.
        message->params = nullptr;
    }
}
