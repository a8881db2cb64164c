// The room file's commands (RAT_COMMANDS).
#pragma once

struct room;

using room_command_fn = void (*)(room* r, const char* arguments);

struct room_command {
    const char* keyword;
    room_command_fn run;
};

constexpr int ROOM_COMMAND_COUNT = 8;
// Searched in order, exact and case-sensitive. A command's refusal names
// the file and line of the object being created (the command's line, as
// the room file sets it) when there is one.
extern const room_command RAT_COMMANDS[ROOM_COMMAND_COUNT];
