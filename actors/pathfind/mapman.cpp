// The map manager: the areas of the running level, read from the files
// that LEVEL.idx names or generated again when they are missing or stale.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actors/actors_state.h"
#include "actors/pathfind/generate.h"
#include "actors/pathfind/mapman.h"
#include "base/escaped_text.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "world/level_state.h"
#include "world/objects/object_naming.h"
#include "world/rooms/room.h"

namespace {

// Keeps the list of areas for the running level and fills it from the level's index file.
// mapman_generate_areas_of empties the list, then takes the index line by line: parse_index_line
// turns a line into a name, a start point and rooms, and area_matches decides whether the stored
// area still fits them. If it does not, or none could be read, generate_area makes a new one,
// which is listed and handed to the writer. The progress display is started at the first generated
// area and ended once after the last line.
constexpr int INDEX_LINE_SIZE = 256;
// How near a loaded area's origin must lie to its index line's start point.
constexpr float ORIGIN_TOLERANCE = 0.0001f;

// Owns its areas: mapman_free_areas frees them, and pointers handed out by mapman_area_get are
// invalid from then on.
std::vector<mapman_area*> areas;

// One line of the index, parsed.
struct index_line {
    std::string name;
    vec3 start;
    int32_t room_count = 0;
    // Kept in the order of the line, which area_matches relies on.
    room* rooms[MAX_ROOM_LIST_SIZE] = {};
};

// Parses an upper-cased, tab-free line; `as_read` is the line for
// messages, escaped (the reading place says where it stands).
index_line parse_index_line(const char* line, const char* as_read)
{
    const auto refuse = [](const std::string& message) { refuse_where(message, reading_where()); };
    index_line out;
    const char* p = line;
    while (*p == ' ')
        ++p;
    const char* name_end = p;
    while (*name_end && *name_end != ' ')
        ++name_end;
    out.name.assign(p, size_t(name_end - p));
    float v[3];
    // Counts the name and the numbers read so far, and the loop stops at the first that fails.
    // "CAVE 1 2 3 : HALL" gives 4, "CAVE 1 : HALL" gives 2 and is refused.
    int values = out.name.empty() ? 0 : 1;
    p = name_end;
    for (int i = 0; values == i + 1 && i < 3; ++i) {
        char* end;
        v[i] = std::strtof(p, &end);
        if (end != p) {
            ++values;
            p = end;
        }
    }
    if (values < 4)
        refuse(std::string("mapman_generate_areas: Invalid line: '") + as_read + "'!");
    if (!mapman_valid_area_name(out.name.c_str()))
        refuse("mapman_generate_areas: Invalid area name '" + escaped_text(out.name) + "'!");
    out.start = {v[0], v[1], v[2]};

    const char* colon = std::strchr(line, ':');
    if (!colon)
        refuse(std::string("mapman_generate_areas: Missing colon, line: '") + as_read + "'!");
    // strtok writes into its text, so it works on a copy. It also keeps its place between calls,
    // so nothing called inside the loop may use strtok itself.
    std::string rest(colon + 1);
    for (char* word = std::strtok(rest.data(), " \t,"); word; word = std::strtok(nullptr, " \t,")) {
        // Checked before storing, so a ninth room is refused instead of being written past the
        // array.
        if (out.room_count == MAX_ROOM_LIST_SIZE)
            refuse("mapman_generate_areas: Increase MAX_ROOM_LIST_SIZE!");
        room* r = room_by_name(word);
        if (!r)
            refuse("mapman_generate_areas: Unable to find room '" + escaped_text(word) + "'!");
        out.rooms[out.room_count++] = r;
    }
    if (out.room_count == 0)
        refuse(std::string("mapman_generate_areas: No rooms specified, line: '") + as_read + "'!");
    return out;
}

bool area_matches(const mapman_area* a, const index_line& line)
{
    if (std::fabs(a->org_point.x - line.start.x) > ORIGIN_TOLERANCE ||
        std::fabs(a->org_point.y - line.start.y) > ORIGIN_TOLERANCE ||
        std::fabs(a->org_point.z - line.start.z) > ORIGIN_TOLERANCE)
        return false;
    if (a->num_rooms != line.room_count)
        return false;
    // Rooms must agree in order too: the same rooms listed differently make the area stale.
    for (int32_t i = 0; i < line.room_count; ++i)
        if (a->rooms[i] != line.rooms[i])
            return false;
    return true;
}

}  // namespace

void mapman_free_areas()
{
    for (mapman_area* a : areas)
        mapman_area_free(a);
    areas.clear();
}

int32_t mapman_areas_loaded() { return areas.empty() ? 0 : 1; }
int32_t mapman_area_count() { return int32_t(areas.size()); }
mapman_area* mapman_area_get(int32_t index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && size_t(index) < areas.size() ? areas[size_t(index)] : nullptr;
}

void mapman_generate_areas(int32_t regenerate_all)
{
    mapman_generate_areas_of(level_state.level_name, regenerate_all);
}

void mapman_generate_areas_of(const char* level_name, int32_t regenerate_all, area_writer write)
{
    if (!write)
        write = write_area;
    char file[64];
    std::snprintf(file, sizeof file, "%s.idx", level_name);
    zfile_ptr index(zopen(file, "r"));
    // Without an index nothing is loaded, and areas already listed stay, as the list is emptied
    // further down.
    if (!index.get())
        return;
    map_offset_tables_init();
    mapman_free_areas();

    bool generated = false;
    // The index is named as being read: every refusal ends with its line.
    zfile_lines lines(index.get(), file);
    std::string text;
    while (lines.next(text)) {
        // An empty line ends the index.
        if (text.empty())
            break;
        const std::size_t first_word = text.find_first_not_of(" \t");
        if (first_word == std::string::npos || text[first_word] == '#')
            continue;  // a comment, however long
        // The copy below has no length check of its own; 255 characters and the terminator just
        // fill the buffer.
        reading_refuse_damaged(text, INDEX_LINE_SIZE - 1);
        char line[INDEX_LINE_SIZE];
        text.copy(line, text.size());
        line[text.size()] = '\0';
        // Quoted in messages with its unprintable bytes escaped.
        const std::string as_read = escaped_text(line);
        // Runs after as_read is taken, so messages quote the line in its own case. The cast is
        // needed because toupper is undefined for negative char values.
        for (char* c = line; *c; ++c) {
            if (*c == '\t')
                *c = ' ';
            *c = char(std::toupper(static_cast<unsigned char>(*c)));
        }
        const char* first = line;
        while (*first == ' ')
            ++first;
        if (!*first || *first == '#')
            continue;
        // Tested before any parsing or generating, so the line for a 25th area is refused without
        // that work.
        if (areas.size() == size_t(MAX_AREA_LIST_SIZE))
            refuse_where("mapman_generate_areas: Increase MAX_AREA_LIST_SIZE!", reading_where());
        const index_line entry = parse_index_line(line, as_read.c_str());
        const char* name = entry.name.c_str();

        // With regenerate_all no read is tried, and the null pointer leads to the same branch as a
        // failed read.
        mapman_area* area = regenerate_all ? nullptr : mapman_read_area(name);
        if (area) {
            if (area_matches(area, entry)) {
                std::printf("mapman_generate_areas: Loaded area '%s'\n", escaped_text(name).c_str());
                areas.push_back(area);
                continue;
            }
            // The stale area has to go before its pointer is overwritten by the new one.
            mapman_area_free(area);
            std::printf("mapman_generate_areas: Area '%s' changed, regenerating\n",
                        escaped_text(name).c_str());
        } else {
            std::printf("mapman_generate_areas: Can't load area '%s', generating\n",
                        escaped_text(name).c_str());
        }
        // Runs at the first generated area, so an index whose areas all load never changes the
        // video mode here.
        if (!generated)
            mapman_progress_begin();
        generated = true;
        if (actors_state.mapman_progress_shown)
            vidsys_lock_page();
        // The cast drops const, but generate_area just copies the room pointers, the name and the
        // start point. The result therefore does not depend on entry, which ends with this pass of
        // the loop.
        area = generate_area(name, &entry.start, entry.room_count, const_cast<room**>(entry.rooms));
        if (actors_state.mapman_progress_shown)
            vidsys_unlock_page();
        // Comes after the page is unlocked, so a refusal does not leave it locked.
        if (!area)
            refuse_where("mapman_generate_areas: Empty area, line: '" + as_read + "'!", reading_where());
        // Listed before writing, and the writer's result is not used: an area whose files could
        // not be written still serves this level.
        areas.push_back(area);
        write(area);
    }
    if (generated && actors_state.mapman_progress_shown) {
        vidsys_lock_page();
        mapman_progress_clear();
        vidsys_unlock_page();
        mapman_progress_end();
    }
}
