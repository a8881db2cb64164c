// The rooms of a level file for the area pre-generator and the area
// generation benchmark: the ROOM lines made into the room list with their
// geometry and links.
#include "tools/areagen/level_rooms.h"

#include <strings.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/memory.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

struct room_line {
    std::string name;
    vec3 origin;
    std::string links[ROOM_SIDES];
};

// ROOM name x y z N S E W U D
std::vector<room_line> read_room_lines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<room_line> lines;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        std::string keyword;
        if (!(words >> keyword) || strcasecmp(keyword.c_str(), "ROOM") != 0)
            continue;
        room_line line;
        if (!(words >> line.name >> line.origin.x >> line.origin.y >> line.origin.z))
            throw std::runtime_error("bad ROOM line: " + text);
        for (std::string& link : line.links)
            if (!(words >> link))
                throw std::runtime_error("bad ROOM line: " + text);
        if (line.name.empty() || line.name.size() > size_t(ROOM_NAME_LEN))
            throw std::runtime_error("bad room name: " + line.name);
        lines.push_back(line);
    }
    return lines;
}

void load_rooms_of(const std::vector<room_line>& lines)
{
    room** tail = &world.room_list;
    for (const room_line& line : lines) {
        room* r = static_cast<room*>(mem_calloc(1, sizeof(room)));
        for (size_t i = 0; i < line.name.size(); ++i)
            r->name[i] = char(std::toupper(static_cast<unsigned char>(line.name[i])));
        r->sound = -1;
        *tail = r;
        tail = &r->next;
        room_load_geometry(r, line.origin);
    }
    room* r = world.room_list;
    for (const room_line& line : lines) {
        for (int s = 0; s < ROOM_SIDES; ++s)
            r->links[s] = strcasecmp(line.links[s].c_str(), "NULL") == 0
                              ? nullptr
                              : room_by_name(line.links[s].c_str());
        r = r->next;
    }
}

}  // namespace

void areagen_load_level(const std::string& sources_dir, const std::string& level)
{
    const std::vector<room_line> lines = read_room_lines(sources_dir + "/" + level + ".lev");
    // The meshes' collision flags and surfaces, as the world's start-up and
    // the level start give them.
    world_render_hooks_install();
    phys_surfaces_load(level.c_str());
    load_rooms_of(lines);
}

void areagen_free_level()
{
    room_list_free();
    phys_surfaces_free();
}
