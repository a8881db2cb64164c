// Inventory action files (.iac).
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/reading.h"
#include "core/resource.h"
#include "world/classes/pickup.h"

namespace {

// The next blank-separated word of the line (empty at its end); returns
// the text after it.
const char* next_word(const char* p, std::string& word)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    word.assign(start, p);
    return p;
}

// An action line; a refusal ends with the line being read.
iac_action* read_action(const char* name, const std::string& line)
{
    std::string count_text, word, movie;
    next_word(next_word(next_word(line.c_str(), count_text), word), movie);
    errno = 0;
    char* end = nullptr;
    const long count = std::strtol(count_text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || count < INT_MIN || count > INT_MAX)
        graceful_exit(("ERROR: bad count in " + escaped_text(name) + ".iac: " + reading_quote(line)).c_str());
    if (word != "PLAYFLIC") {
        if (word == "TRANSFORM")
            graceful_exit("unknown inv action type");
        graceful_exit(("Unknown Inventory Action:(" + reading_quote(word) + ") " + reading_quote(line)).c_str());
    }
    if (movie.empty())
        graceful_exit(("ERROR: PLAYFLIC without a movie in " + escaped_text(name) + ".iac: " + reading_quote(line))
                          .c_str());
    // The movie is looked up by this name in the archives.
    if (movie.size() > MAX_RESOURCE_NAME)
        graceful_exit(("ERROR: resource name longer than " + std::to_string(MAX_RESOURCE_NAME) +
                       " characters: \"" + reading_quote(movie) + "\"")
                          .c_str());
    auto* action = static_cast<iac_action*>(mem_calloc(1, sizeof(iac_action)));
    action->type = IAC_PLAYFLIC;
    action->count = static_cast<int>(count);
    action->movie_name = mem_strdup(movie.c_str());
    return action;
}

}  // namespace

iac_action* iac_read(const char* name)
{
    const std::string file_name = std::string(name) + ".iac";
    const zfile_ptr file(zopen(file_name.c_str(), "rb"));
    if (!file)
        graceful_exit((escaped_text(name) + ".iac not found").c_str());
    iac_action* first = nullptr;
    iac_action** tail = &first;
    // Each line whole, however long: a comment is one to its end.
    zfile_lines lines(file.get(), file_name);
    std::string line;
    while (lines.next(line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // A NUL byte would cut the line short there, and what is left of
        // it may still read as an action: a line holding one is damaged.
        reading_refuse_nul(line);
        if (!std::isdigit(static_cast<unsigned char>(line[0]))) {
            // A line that is no action is said, as it may be one damaged.
            std::printf("%s line %d: skipped, as it starts with no count: %s\n", escaped_text(file_name).c_str(),
                        lines.number(), reading_quote(line).c_str());
            continue;
        }
        *tail = read_action(name, line);
        tail = &(*tail)->next;
    }
    return first;
}

void iac_free(iac_action* actions)
{
    while (actions) {
        iac_action* next = actions->next;
        mem_free(actions->movie_name);
        mem_free(actions);
        actions = next;
    }
}
