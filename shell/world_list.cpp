// The world list.
#include "shell/world_list.h"

#include <cstring>
#include <string>

#include "core/resource.h"
#include "platform/common/actions.h"
#include "shell/level.h"
#include "shell/startup.h"

int shell_mode = 0;
player_file_hooks player_files;

namespace {

constexpr int WORLD_LINE_SIZE = 256;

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

} // namespace

FILE* open_language_file(const char* name, const char* mode)
{
    FILE* f = open_named(name, char('0' + game_language), mode);
    if (!f)
        f = file_open(name, mode);
    return f;
}

int world_list_load()
{
    count = 0;
    current = 0;
    FILE* f = open_language_file(WORLD_LIST_NAME, "r");
    if (!f) {
        shell_mode = 0;
        return 0;
    }
    world_entry last{};
    char line[WORLD_LINE_SIZE];
    while (count < MAX_WORLDS && std::fgets(line, sizeof line, f)) {
        if (!std::strchr(line, '\n'))
            break;
        world_entry e = last;
        char base[16] = "", title[32] = "", bonus[25] = "";
        const int got = std::sscanf(line, "%15s %31s %24s %d %d", base, title, bonus,
                                    &e.best_score, &e.best_time);
        if (got >= 1)
            std::memcpy(e.base, base, sizeof base);
        if (got >= 2)
            std::memcpy(e.title, title, sizeof title);
        if (got >= 3)
            std::memcpy(e.bonus, bonus, sizeof bonus);
        worlds[count++] = e;
        last = e;
    }
    file_close(f);
    shell_mode = count != 1;
    return 1;
}

int world_count() { return count; }
int world_current() { return current; }

const world_entry* world_at(int index)
{
    return index >= 0 && index < count ? &worlds[index] : nullptr;
}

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

void player_file_save()
{
    if (player_files.player_file_save)
        player_files.player_file_save();
}
