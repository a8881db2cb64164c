// Reading a level file's lines and its ROOM lines, then adding the rooms
// to the world and linking them.
#include "world/rooms/level_rooms.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "world/objects/object_naming.h"
#include "world/rooms/room.h"
#include "world/text_numbers.h"
#include "world/world.h"

void level_file_lines(const char* file, const std::function<void(const char* line, int number)>& fn)
{
    const zfile_ptr f(zopen(file, "r"));
    if (!f)
        graceful_exitf("file not found:%s", escaped_text(file).c_str());
    zfile_lines lines(f.get(), file);
    std::string line;
    while (lines.next(line)) {
        // A comment is one to its end, however long.
        if (!line.empty() && line[0] == '#')
            continue;
        // A NUL byte would cut the line short there, and what is left of
        // it may still read as a room or an object: a line holding one is
        // damaged.
        reading_refuse_nul(line);
        // A line's characters count its line end as one, so that the
        // last line of a file reads the same with or without its line end.
        if (line.size() + 1 <= 4)
            continue;
        reading_refuse_longer(line, LEVEL_LINE_LONGEST);
        fn(line.c_str(), lines.number());
    }
}

namespace {

// The farthest a room's origin stands from the world's in each axis. A
// room's vertices are its model's moved by the origin, in floats, and
// the path grid lays its cells (0.15 apart) on them: up to a million a
// float's step (1/16) keeps the cells apart and a room's small triangles
// on their planes; past it the grid and the mesh's plane checks fall
// apart, and far past it (1e30, 2^31, the integer cell range) the sums
// lose the room altogether.
constexpr float ROOM_ORIGIN_LIMIT = 1e6f;

bool origin_in_range(float v) { return std::isfinite(v) && std::fabs(v) <= ROOM_ORIGIN_LIMIT; }

}  // namespace

bool level_room_line_read(const char* line, const char* file, int number, level_room_line* out)
{
    char keyword[LEVEL_LINE_SIZE], name[LEVEL_LINE_SIZE], links[ROOM_SIDES][LEVEL_LINE_SIZE];
    float x = 0, y = 0, z = 0;
    const int fields =
        std::sscanf(line, "%299s %299s %f %f %f %299s %299s %299s %299s %299s %299s", keyword, name, &x, &y,
                    &z, links[0], links[1], links[2], links[3], links[4], links[5]);
    if (fields < 1 || strcasecmp(keyword, "ROOM") != 0)
        return false;
    const std::string where = where_text(file, number);
    const char* const origin_refusal = "a ROOM line's x y z must each be a number from -1000000 to 1000000";
    // Without x y z the room would have no origin: a line with words for
    // them has one that is no number. Links count only when all six are
    // there: a room whose links stop short is made unlinked.
    if (fields < 5)
        graceful_exit_at(*skip_words(line, 4) ? origin_refusal
                                              : "a ROOM line needs a name, x y z and six links or none",
                         where);
    if (!origin_in_range(x) || !origin_in_range(y) || !origin_in_range(z))
        graceful_exit_at(origin_refusal, where);
    if (fields > 5 && fields < 5 + ROOM_SIDES)
        std::printf("%s line %d: room %s has %d of its six links; it is made without links\n",
                    escaped_text(file).c_str(), number, escaped_text(name).c_str(), fields - 5);
    *out = level_room_line{name, {x, y, z}, fields == 5 + ROOM_SIDES, {}, file, number};
    for (int side = 0; side < ROOM_SIDES; ++side)
        out->links[side] = out->linked ? links[side] : "NULL";
    return true;
}

std::vector<level_room_line> level_room_lines(const char* file)
{
    std::vector<level_room_line> lines;
    level_file_lines(file, [&](const char* text, int number) {
        level_room_line line;
        if (level_room_line_read(text, file, number, &line))
            lines.push_back(line);
    });
    return lines;
}

room* level_room_add(const level_room_line& line)
{
    const std::string where = line.file.empty() ? "" : where_text(line.file, line.number);
    if (line.name.empty() || line.name.size() > size_t(ROOM_NAME_LEN))
        refuse_where("room name syntax", where);
    std::string name = line.name;
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Two rooms of one name would share one room's file and links.
    if (room_by_name(name.c_str()))
        refuse_where("ERROR: room loaded twice:\"" + escaped_text(name) + "\"", where);
    room* r = room_alloc();
    std::memcpy(r->name, name.data(), name.size());
    r->sound = -1;
    room** tail = &world.room_list;
    while (*tail)
        tail = &(*tail)->next;
    *tail = r;
    room_load_geometry(r, line.origin);
    return r;
}

void level_room_link(const level_room_line& line)
{
    room* r = line.linked ? room_by_name(line.name.c_str()) : nullptr;
    if (!r)
        return;
    for (int side = 0; side < ROOM_SIDES; ++side) {
        r->links[side] = nullptr;
        if (strcasecmp(line.links[side].c_str(), "NULL") == 0)
            continue;
        r->links[side] = room_by_name(line.links[side].c_str());
        if (!r->links[side])
            std::printf("link to room %s not found\n", escaped_text(line.links[side]).c_str());
    }
}

void level_rooms_make(const std::vector<level_room_line>& lines)
{
    for (const level_room_line& line : lines)
        level_room_add(line);
    for (const level_room_line& line : lines)
        level_room_link(line);
}
