// Reading a level file's lines and its ROOM lines, then adding the rooms
// to the world and linking them.
#include "world/rooms/level_rooms.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/resource.h"
#include "world/objects/object_naming.h"
#include "world/rooms/room.h"
#include "world/world.h"

void level_file_lines(const char* file, const std::function<void(const char* line, int number)>& fn)
{
    const zfile_ptr f(zopen(file, "r"));
    if (!f)
        graceful_exitf("file not found:%s", escaped_text(file).c_str());
    char line[LEVEL_LINE_SIZE];
    zline_count lines;
    int stored = 0;
    while (zgets(line, sizeof line, f.get(), &stored)) {
        lines.count(line, stored);
        const int number = lines.number();
        if (line[0] == '#')
            continue;
        // A NUL byte would cut the line short there, and what is left of
        // it may still read as a room or an object: a line holding one is
        // damaged.
        if (std::strlen(line) < static_cast<size_t>(stored)) {
            const std::string message = "ERROR: a NUL byte in the line \"" +
                                        escaped_line(std::string_view(line, static_cast<size_t>(stored))) +
                                        "\"";
            refuse_where(message, source_where({file, number}));
        }
        // A line's characters count its line end as one, so that the
        // last line of a file reads the same with or without its line end.
        if (std::strcspn(line, "\n") + 1 <= 4)
            continue;
        fn(line, number);
    }
}

bool level_room_line_read(const char* line, const char* file, int number, level_room_line* out)
{
    char keyword[LEVEL_LINE_SIZE], name[LEVEL_LINE_SIZE], links[ROOM_SIDES][LEVEL_LINE_SIZE];
    float x = 0, y = 0, z = 0;
    const int fields =
        std::sscanf(line, "%299s %299s %f %f %f %299s %299s %299s %299s %299s %299s", keyword, name, &x, &y,
                    &z, links[0], links[1], links[2], links[3], links[4], links[5]);
    if (fields < 1 || strcasecmp(keyword, "ROOM") != 0)
        return false;
    // Without x y z the room would have no origin. Links count only when
    // all six are there: a room whose links stop short is made unlinked.
    if (fields < 5)
        graceful_exitf("%s line %d: a ROOM line needs a name, x y z and six links or none",
                       escaped_text(file).c_str(), number);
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
    if (line.name.empty() || line.name.size() > size_t(ROOM_NAME_LEN))
        refuse_where("room name syntax",
                     line.file.empty() ? "" : source_where({line.file.c_str(), line.number}));
    room* r = room_alloc();
    for (size_t i = 0; i < line.name.size(); ++i)
        r->name[i] = char(std::toupper(static_cast<unsigned char>(line.name[i])));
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
