// Keyword tables and their lookup.
#include "core/keywords.h"

#include <cstring>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/oat.h"
#include "core/reading.h"

namespace {

// The value, or -1 when no entry has the word.
int find_keyword(const enum_entry* table, const char* word)
{
    // Only the null keyword stops the walk, so a table without that last entry would be read past
    // its end. The 0 stored beside the null is never returned.
    for (const enum_entry* entry = table; entry->keyword; ++entry)
        if (std::strcmp(entry->keyword, word) == 0)
            return entry->value;
    // -1 can stand for "not found" because the tables below number their words from 0 up. An entry
    // with a negative value would be reported as invalid even when its word matched.
    return -1;
}

}  // namespace

int enum_lookup(const enum_entry* table, const char* word, const char* type_name)
{
    const int value = find_keyword(table, word);
    // graceful_exitf does not return, so the code below runs only with a value that was found.
    if (value < 0)
        graceful_exitf("ERROR: \"%s\" is not a valid %s", escaped_text(word).c_str(), type_name);
    return value;
}

int enum_lookup_field(const enum_entry* table, oat_scope* scope, const char* path, const char* type_name)
{
    // The word is fetched on its own first; the full value, with its file and line, is needed only
    // for the error text.
    const char* word = oat_get_string(scope, path, nullptr);
    const int value = find_keyword(table, word);
    if (value >= 0)
        return value;
    // Named with the line the word was read from, when a file was read.
    const oat_value* read = oat_need_value(scope, path);
    // A negative line means there is no place to name, so the error is left to enum_lookup below.
    if (read->line >= 0)
        graceful_exit_at("ERROR: \"" + escaped_text(word) + "\" is not a valid " + type_name,
                         where_text(read->file, read->line));
    // The same word is searched for in the same table, so this fails again and ends the program
    // with the plain message.
    return enum_lookup(table, word, type_name);
}

// Values are written out beside their words, so moving an entry changes nothing, while changing a
// number changes what the lookups return.
const enum_entry Object_Message_Type[] = {{"ENABLE", 0},       {"DISABLE", 1}, {"DIE", 2},
                                          {"SET_LIFETIME", 3}, {"HARM", 4},    {nullptr, 0}};
const enum_entry Movable_Message_Type[] = {{"SET_POSITION", 0}, {nullptr, 0}};
const enum_entry Sound_Message_Type[] = {{"TURN_ON", 0}, {"TURN_OFF", 1}, {"SET_VOLUME", 2}, {nullptr, 0}};
const enum_entry Counter_Message_Type[] = {{"XOR", 0}, {"OR", 1}, {"ADD", 2}, {"SET", 3}, {nullptr, 0}};
const enum_entry Body_Message_Type[] = {
    {"MORPH_ADVANCE", 0}, {"TARGET_SCALE", 1}, {"TARGET_SCALE_DEPTH", 2}, {nullptr, 0}};
const enum_entry Body_Anim_Message_Type[] = {
    {"QUEUE_ADD", 0},        {"QUEUE_MODIFY", 1}, {"QUEUE_ADD_CLEAR", 2},
    {"QUEUE_ADD_RANDOM", 3}, {"QUEUE_CLEAR", 4},  {"QUEUE_CLEAR_DEFAULT", 5},
    {"QUEUE_INSERT", 6},     {"SET_DEFAULT", 7},  {nullptr, 0}};
const enum_entry Loop_Type[] = {{"LOOP", 0}, {"LOCK", 1}, {nullptr, 0}};
const enum_entry Interrupt_Type[] = {{"IGNORE", 0}, {"CUT", 1}, {"SYNC", 2}, {nullptr, 0}};
const enum_entry Play_Type[] = {{"INDEF", 0}, {"TIMES", 1}, {"SECONDS", 2}, {nullptr, 0}};
const enum_entry Controller_Message_Type[] = {{"GET_HIT", 0}, {"GET_DIZZY", 1}, {nullptr, 0}};
// TURN_ON is 1 here but 0 in the sound and path tables, so a value has meaning only together with
// its own table.
const enum_entry Factory_Message_Type[] = {{"PRODUCE", 0}, {"TURN_ON", 1}, {"TURN_OFF", 2}, {nullptr, 0}};
const enum_entry Path_Play_Mode[] = {{"WRAP", 0}, {"STOP", 1}, {"BOUNCE", 2}, {nullptr, 0}};
const enum_entry Path_Message_Type[] = {{"TURN_ON", 0},     {"TURN_OFF", 1},     {"RESET", 2},
                                        {"DIR_FORWARD", 3}, {"DIR_BACKWARD", 4}, {"DIR_REVERSE", 5},
                                        {nullptr, 0}};
// These numbers follow neither the order of the tables above nor that of their declarations in the
// header.
const enum_entry Message_Target_Type[] = {{"PATH", 0},    {"SOUND", 1},  {"LIGHT", 2},     {"OBJECT", 3},
                                          {"COUNTER", 4}, {"BODY", 5},   {"BODY_ANIM", 6}, {"CONTROLLER", 7},
                                          {"FACTORY", 8}, {"DRIVER", 9}, {"MOVABLE", 10},  {nullptr, 0}};
const enum_entry Light_Intensity_Controller_Type[] = {{"NONE", 0}, {"FLICKER", 1}, {nullptr, 0}};
const enum_entry Light_Message_Type[] = {
    {"SET_INTENSITY_FRACTION", 0}, {"TARGET_INTENSITY_FRACTION", 1}, {nullptr, 0}};
const enum_entry Driver_Message_Type[] = {{"ADD_INPUT", 0}, {nullptr, 0}};
