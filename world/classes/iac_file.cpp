// Inventory action files (.iac).
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/resource.h"
#include "world/classes/pickup.h"
#include "world/objects/object_naming.h"

namespace {

// zgets reads at most 79 characters of a line.
constexpr int IAC_LINE = 80;

// The next blank-separated word of the line, or an empty one at its end.
const char* next_word(const char* p, char* word)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    int n = 0;
    while (*p && !std::isspace(static_cast<unsigned char>(*p)))
        word[n++] = *p++;  // a word is never longer than the line
    word[n] = '\0';
    return p;
}

void trim_line_end(char* line)
{
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
        line[--n] = '\0';
}

// `file_name` and `number` name the line in the refusals the reader's
// format words for it.
iac_action* read_action(const char* name, const char* line, const char* file_name, int number)
{
    char count_text[IAC_LINE], word[IAC_LINE], movie[IAC_LINE];
    const char* p = next_word(line, count_text);
    p = next_word(p, word);
    next_word(p, movie);
    errno = 0;
    char* end = nullptr;
    const long count = std::strtol(count_text, &end, 10);
    if (*end != '\0' || errno != 0 || count < INT_MIN || count > INT_MAX)
        graceful_exitf("ERROR: bad count in %s.iac: %s", escaped_text(name).c_str(),
                       escaped_text(line).c_str());
    if (std::strcmp(word, "PLAYFLIC") != 0) {
        const std::string where = "\n" + source_where({file_name, number});
        if (std::strcmp(word, "TRANSFORM") == 0)
            graceful_exitf("unknown inv action type%s", where.c_str());
        graceful_exitf("Unknown Inventory Action:(%s) %s%s", escaped_text(word).c_str(),
                       escaped_text(line).c_str(), where.c_str());
    }
    if (movie[0] == '\0')
        graceful_exitf("ERROR: PLAYFLIC without a movie in %s.iac: %s", escaped_text(name).c_str(),
                       escaped_text(line).c_str());
    auto* action = static_cast<iac_action*>(mem_calloc(1, sizeof(iac_action)));
    action->type = IAC_PLAYFLIC;
    action->count = static_cast<int>(count);
    action->movie_name = mem_strdup(movie);
    return action;
}

}  // namespace

iac_action* iac_read(const char* name)
{
    char file_name[IAC_LINE + 8];
    std::snprintf(file_name, sizeof file_name, "%.*s.iac", IAC_LINE, name);
    zfile* file = zopen(file_name, "rb");
    if (!file)
        graceful_exitf("%s.iac not found", escaped_text(name).c_str());
    iac_action* first = nullptr;
    iac_action** tail = &first;
    char line[IAC_LINE];
    zline_count lines;
    bool comment = false;
    int stored = 0;
    while (zgets(line, sizeof line, file, &stored)) {
        lines.count(line, stored);
        const int number = lines.number();
        const bool piece_start = lines.piece_starts_line();
        if (piece_start)
            comment = line[0] == '#';
        // A NUL byte would cut the line short there, and what is left of
        // it may still read as an action: a line holding one is damaged.
        if (!comment && std::strlen(line) < static_cast<size_t>(stored)) {
            const std::string message = "ERROR: a NUL byte in the line \"" +
                                        escaped_line(std::string_view(line, static_cast<size_t>(stored))) +
                                        "\"";
            zclose(file);
            refuse_where(message, source_where({file_name, number}));
        }
        trim_line_end(line);
        if (!std::isdigit(static_cast<unsigned char>(line[0]))) {
            // Blank lines and comments are skipped in silence; any other
            // line that is no action is said, as it may be one damaged.
            if (piece_start && line[0] && line[0] != '#')
                std::printf("%s line %d: skipped, as it starts with no count: %s\n",
                            escaped_text(file_name).c_str(), number, escaped_text(line).c_str());
            continue;
        }
        *tail = read_action(name, line, file_name, number);
        tail = &(*tail)->next;
    }
    zclose(file);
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
