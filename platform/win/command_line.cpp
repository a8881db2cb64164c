// The command line cut into words.
#include <cstring>

#include "core/memory.h"
#include "platform/win/win_entry.h"

int split_command_line(const char* command_line, char** out, int capacity)
{
    // A longer line is cut at the working buffer's size.
    char buffer[COMMAND_LINE_BUFFER];
    std::strncpy(buffer, command_line ? command_line : "", sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    int count = 0;
    char* save = nullptr;
    for (char* word = strtok_r(buffer, " \t", &save); word && count < capacity;
         word = strtok_r(nullptr, " \t", &save))
        out[count++] = mem_strdup(word);
    return count;
}
