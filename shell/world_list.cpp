// The world list.
#include "shell/world_list.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "host/text_lines.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "shell/level.h"
#include "shell/startup.h"

namespace {

world_entry worlds[MAX_WORLDS];
int count = 0;
int current = 0;

FILE* open_named(std::string name, char last, const char* mode)
{
    if (!name.empty())
        name.back() = last;
    return file_open(name.c_str(), mode);
}

void fill_record(start_record* rec, const char* base)
{
    *rec = start_record{};
    std::snprintf(rec->archive, sizeof rec->archive, "%s.wpr", base);
    std::snprintf(rec->level, sizeof rec->level, "%s", base);
}

}  // namespace

FILE* open_language_file(const char* name, const char* mode)
{
    FILE* f = open_named(name, char('0' + platform_common.game_language), mode);
    if (!f)
        f = file_open(name, mode);
    return f;
}

namespace {

// Copies a field into its array; a longer one is refused.
void set_field(char* out, size_t size, const std::string& field)
{
    if (field.size() >= size)
        graceful_exitf("%s: name too long: %s", WORLD_LIST_NAME, escaped_text(field).c_str());
    std::memcpy(out, field.c_str(), field.size() + 1);
}

int number_field(const std::string& field, int previous)
{
    char* end = nullptr;
    const long value = std::strtol(field.c_str(), &end, 10);
    if (end == field.c_str())
        return previous;
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// One line "base title bonus score time"; the fields it lacks keep the
// values of the line before. False for a line without fields.
bool parse_world_line(const char* line, world_entry* e)
{
    std::istringstream in(line);
    std::string fields[5];
    int got = 0;
    while (got < 5 && in >> fields[got])
        ++got;
    if (got == 0)
        return false;
    set_field(e->base, sizeof e->base, fields[0]);
    if (got >= 2)
        set_field(e->title, sizeof e->title, fields[1]);
    if (got >= 3)
        set_field(e->bonus, sizeof e->bonus, fields[2]);
    if (got >= 4)
        e->best_score = number_field(fields[3], e->best_score);
    if (got >= 5)
        e->best_time = number_field(fields[4], e->best_time);
    return true;
}

}  // namespace

int world_list_load()
{
    count = 0;
    current = 0;
    // The one owner of the handle: it closes on every way out, a fatal
    // error of a line included.
    const file_ptr owned(open_language_file(WORLD_LIST_NAME, "r"));
    FILE* f = owned.get();
    if (!f) {
        startup_flags.shell_mode = 0;
        return 0;
    }
    world_entry last{};
    std::string line;
    // Whole lines, however long; the last one may lack its line end. A
    // refusal of a line names the file and the line.
    file_reading reading(WORLD_LIST_NAME);
    long number = 0;
    while (host_read_line(f, line)) {
        reading.at(++number);
        // A NUL byte is no part of a text line: the file is damaged.
        reading_refuse_nul(std::string_view(line).substr(0, line.size() - host_line_end_of(line).size()));
        world_entry e = last;
        if (!parse_world_line(line.c_str(), &e))
            continue;
        if (count == MAX_WORLDS)
            graceful_exitf("%s: more than %d worlds", WORLD_LIST_NAME, MAX_WORLDS);
        worlds[count++] = e;
        last = e;
    }
    startup_flags.shell_mode = count != 1;
    return 1;
}

int world_count() { return count; }
int world_current() { return current; }

const world_entry* world_at(int index) { return index >= 0 && index < count ? &worlds[index] : nullptr; }

world_entry* world_entry_at(int index) { return index >= 0 && index < count ? &worlds[index] : nullptr; }

const char* world_title()
{
    const world_entry* e = world_at(current);
    return e ? e->title : "";
}

int world_has_bonus()
{
    const world_entry* e = world_at(current);
    return e && e->bonus[0];
}

const char* world_bonus_base()
{
    const world_entry* e = world_at(current);
    return e ? e->bonus : "";
}

void world_start_record(start_record* rec, int index)
{
    current = index;
    if (const world_entry* e = world_at(index))
        fill_record(rec, e->base);
}

void world_bonus_start_record(start_record* rec, int index)
{
    current = index;
    if (const world_entry* e = world_at(index))
        fill_record(rec, e->bonus);
}

int world_next(start_record* rec)
{
    ++current;
    if (current >= count)
        return 0;
    world_start_record(rec, current);
    return 1;
}
