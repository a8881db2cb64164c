// Keyword tables: upper-case words of attribute values to enumeration
// values, and the system's tables.
#pragma once

struct oat_scope;

struct enum_entry {
    const char* keyword;  // null ends the table
    int value;
};

// The value of the entry whose keyword equals word exactly
// (case-sensitive). No match is fatal "ERROR: \"%s\" is not a valid %s".
int enum_lookup(const enum_entry* table, const char* word, const char* type_name);
// enum_lookup of the String at the path of the scope (required); no
// match names the file and line the word was read from after the
// message, when it was read from a file.
int enum_lookup_field(const enum_entry* table, oat_scope* scope, const char* path, const char* type_name);

// The system's keyword tables, values 0.. in table order.
extern const enum_entry Object_Message_Type[];              // CONTENTS
extern const enum_entry Movable_Message_Type[];             // CONTENTS
extern const enum_entry Sound_Message_Type[];               // CONTENTS
extern const enum_entry Counter_Message_Type[];             // CONTENTS
extern const enum_entry Body_Message_Type[];                // CONTENTS
extern const enum_entry Body_Anim_Message_Type[];           // CONTENTS
extern const enum_entry Loop_Type[];                        // LOOP_TYPE
extern const enum_entry Interrupt_Type[];                   // INTERRUPT_TYPE
extern const enum_entry Play_Type[];                        // PLAY_TYPE
extern const enum_entry Controller_Message_Type[];          // CONTENTS
extern const enum_entry Factory_Message_Type[];             // CONTENTS
extern const enum_entry Path_Play_Mode[];                   // PLAY_MODE
extern const enum_entry Path_Message_Type[];                // CONTENTS
extern const enum_entry Message_Target_Type[];              // TARGET
extern const enum_entry Light_Intensity_Controller_Type[];  // TYPE
extern const enum_entry Light_Message_Type[];               // CONTENTS
extern const enum_entry Driver_Message_Type[];              // CONTENTS
