// Object messages: a target kind and an owned copy of the attribute record
// whose CONTENTS names the message in the receiver's enumeration.
#pragma once

#include <cstdint>

struct oat_scope;

// Message_Target_Type.
enum message_target : uint8_t {
    TARGET_PATH = 0,
    TARGET_SOUND = 1,
    TARGET_LIGHT = 2,
    TARGET_OBJECT = 3,
    TARGET_COUNTER = 4,
    TARGET_BODY = 5,
    TARGET_BODY_ANIM = 6,
    TARGET_CONTROLLER = 7,
    TARGET_FACTORY = 8,
    TARGET_DRIVER = 9,
    TARGET_MOVABLE = 10,
};

struct object_message {
    uint8_t kind;       // message_target
    oat_scope* params;  // owned deep copy
};

void message_init(object_message* message, int kind, const oat_scope* scope);
// The kind from the scope's required TARGET.
void message_init_target(object_message* message, oat_scope* scope);
void message_free(object_message* message);
