// The game's text files read from an archive with lines that end in LF
// alone or in CR alone (or some in one, some in another) read as the
// same files in CR LF: two lines never run together into one, and no
// line loses a byte.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memory.h"
#include "core/oat.h"
#include "core/resource.h"
#include "core/wpr_write.h"
#include "graphics/models/clump_element.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/render/portal_graph.h"
#include "graphics/textures/textures.h"
#include "graphics/render/portals.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "tests/world/world_fixture.h"
#include "world/classes/pickup.h"
#include "world/physics/surfaces.h"
#include "world/rooms/level_rooms.h"

namespace {

// Feeds small text files of several formats to their readers through a real archive. Each reader
// helper boils down what was parsed to a short string, and a table pairs a file's lines with its
// helper and the string expected, which may also be a fatal message. The test joins the lines
// under seven patterns of ends, writes the archive, resets the resources, points them at it and
// only then reads. As the expected string is the same for the seven patterns, a difference can
// only come from the ends.
class line_ends : public world_test {};

// The lines joined with each line's end: C for CR LF, L for LF alone, R
// for CR alone.
std::string joined(const std::vector<std::string>& lines, const std::string& ends)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const char end = ends[i % ends.size()];
        text += lines[i] + (end == 'C' ? "\r\n" : end == 'L' ? "\n" : "\r");
    }
    return text;
}

// What a portal file gives a room: its sides' vertex counts.
std::string portals_read(const char* file)
{
    oat_scope scope;
    oat_init(&scope);
    oat_load_optional(&scope, file, ".POR", 0);
    portal_room r{};
    portals_load(&r, &scope);
    // The scope goes before the sides are counted, so the counts must come from what portals_load
    // left in the room.
    oat_free(&scope);
    std::string counts;
    for (int side = 0; side < ROOM_SIDES; ++side)
        if (room_portal* portal = r.portals[side]) {
            counts += std::string(1, ROOM_SIDE_LETTERS[side]) + std::to_string(portal->count) + " ";
            // The vertices are released through the portal, so they go before the portal's own
            // memory.
            portal_free_verts(portal);
            mem_free(portal);
        }
    return counts;
}

std::string attributes_read(const char* file)
{
    oat_scope scope;
    oat_init(&scope);
    oat_load(&scope, file);
    // The fallbacks "-" and -1 show up in the string when an attribute was lost. The text is
    // copied into a std::string here, before the scope that gave it is freed. std::to_string
    // writes six decimals, hence 2.500000 for 2.5.
    const std::string said = std::string(oat_get_string(&scope, "NAME", "-")) + " " +
                             std::to_string(oat_get_real(&scope, "SPEED", -1)) + " " +
                             std::to_string(oat_get_bool(&scope, "FLIES", -1));
    oat_free(&scope);
    return said;
}

std::string surfaces_read_back(const char* level)
{
    // One level name brings in both its .SAT and its .TSM, and the result needs the two together:
    // ROCK maps to STONE with friction 3, and ICE to SLIPPERY with 0.25.
    surfaces_load(level);
    std::string said;
    for (const char* texture : {"ROCK", "ICE"})
        said += std::to_string(surface_for_texture(texture)->static_friction) + " ";
    surfaces_free();
    return said;
}

std::string actions_read(const char* name)
{
    iac_action* actions = iac_read(name);
    std::string said;
    // The list is walked in its own order, so a lost, merged or reordered action line changes the
    // string.
    for (const iac_action* a = actions; a; a = a->next)
        said += std::to_string(a->count) + " " + a->movie_name + "; ";
    iac_free(actions);
    return said;
}

// What a model file holds: its vertices, triangles and clumps.
std::string model_read(const char* name)
{
    model_arena_init(model_arena_capacity(0));
    // Each pass loads PART again under the same name, so the registry is emptied before the load,
    // and once more before the arena is freed.
    clump_registry_clear();
    int already = 0;
    int counts[3] = {};
    for (const clump_element* e = clump_file_load(name, &already); e; e = e->next) {
        // Each comparison adds 0 or 1. Elements of other kinds are passed over, so the sample
        // model gives "3 1 1".
        counts[0] += e->kind == clump_kind::vertex;
        counts[1] += e->kind == clump_kind::triangle;
        counts[2] += e->kind == clump_kind::clump_begin;
    }
    clump_registry_clear();
    model_arena_free();
    return std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " + std::to_string(counts[2]);
}

std::string rooms_read(const char* file)
{
    std::string said;
    // The plus sign marks a linked room: ROOMA, whose line has the six names after its position,
    // gives "ROOMA+ ", and ROOMB, whose line stops at the position, gives "ROOMB ".
    for (const level_room_line& line : level_room_lines(file))
        said += line.name + (line.linked ? "+ " : " ");
    return said;
}

TEST_F(line_ends, lf_alone_reads_as_cr_lf)
{
    const std::vector<std::string> seven_verts = {"NORTH {",   "  ? 0 0 0",  "  ? 1 0 0",
                                                  "  ? 2 1 0", "  ? 2 2 0",  "  ? 1 3 0",
                                                  "  ? 0 3 0", "  ? -1 1 0", "}"};
    const struct {
        const char* reader;
        const char* file;  // as the archive holds it
        // Held without their ends, which joined() adds for each pattern.
        std::vector<std::string> lines;
        std::function<std::string()> read;
        std::string said;  // what it read, or its fatal message
    } cases[] = {
        {"portal file",
         "ROOMP.POR",
         {"# a door and a hatch", "NORTH {", "  ? 0 0 0", "  ? 4 0 0", "  ? 4 4 0", "  ? 0 4 0", "}", "UP {",
          "  ? 0 8 0", "  ? 4 8 0", "  ? 4 8 4", "}"},
         [] { return portals_read("ROOMP"); },
         "N4 U3 "},
        {"portal file of seven vertices", "ROOMQ.POR", seven_verts, [] { return portals_read("ROOMQ"); },
         "ERROR: portals can not have more than 6 verts\nfile ROOMQ.POR line 1"},
        {"attribute file",
         "BIRD.OAT",
         {"# a bird", "NAME Robin", "SPEED 2.5", "FLIES TRUE"},
         [] { return attributes_read("BIRD"); },
         "ROBIN 2.500000 1"},
        {"surface attributes",
         "LEVELS.SAT",
         {"DEFAULT 1 1 TRUE 0 NULL 1 NULL", "SLIPPERY 0.25 0.1 TRUE 0 NULL 1 NULL",
          "STONE 3 2 TRUE 0 NULL 1 NULL"},
         [] { return surfaces_read_back("LEVELS"); },
         "3.000000 0.250000 "},
        {"texture to surface map",
         "LEVELT.TSM",
         {"ROCK STONE", "ICE SLIPPERY"},
         [] { return surfaces_read_back("LEVELT"); },
         "3.000000 0.250000 "},
        {"inventory actions",
         "SHELF.iac",
         {"1 PLAYFLIC FIRST", "2 PLAYFLIC SECOND", "3 PLAYFLIC THIRD"},
         [] { return actions_read("SHELF"); },
         "1 FIRST; 2 SECOND; 3 THIRD; "},
        {"model file",
         "PART.VRX",
         {"objectbegin part 0 0 0 1", "vertex 0 0 0", "vertex 1 0 0", "vertex 0 1 0", "triangle 1 2 3 0",
          "plane 0 0 1 0 0 0 0 0 0 1 root", "objectend", "clumpbegin", "object part", "clumpend", "modelend"},
         [] { return model_read("PART"); },
         "3 1 1"},
        {"level file",
         "LINES.lev",
         {"# two rooms", "ROOM ROOMA 0 0 0 NULL NULL NULL NULL NULL NULL", "ROOM ROOMB 20 0 0"},
         [] { return rooms_read("LINES.lev"); },
         "ROOMA+ ROOMB "},
        {"portal file of two vertices",
         "ROOMR.POR",
         {"# a slit", "UP {", "  ? 0 8 0", "  ? 4 8 0", "}"},
         [] { return portals_read("ROOMR"); },
         "ERROR: portals must have 3 or more verts\nfile ROOMR.POR line 2"},
        // A level file's comment is skipped whole however long, and a line
        // of the format's 299 characters is read; one of 300 is refused.
        {"level file of a long comment and the longest line",
         "LONG.lev",
         {"# " + std::string(400, '-'),
          "ROOM ROOMA 0 0 0 NULL NULL NULL NULL NULL NULL" + std::string(253, ' '), "ROOM ROOMB 20 0 0"},
         [] { return rooms_read("LONG.lev"); },
         "ROOMA+ ROOMB "},
        {"level file of a line longer than its format",
         "OVER.lev",
         {"# rooms", "ROOM ROOMA 0 0 0" + std::string(284, ' ')},
         [] { return rooms_read("OVER.lev"); },
         "ERROR: a line longer than 299 characters\nfile OVER.lev line 2"},
    };
    // The texture map reads with the surfaces of LEVELT.SAT, and the
    // surface file with the map of LEVELS.TSM: each row's other file.
    const std::string surfaces = joined(cases[3].lines, "C");
    // Both companions are picked by row number, 3 for the surface attributes and 4 for the texture
    // map, so a row put in above them shifts these numbers. They stay in CR LF whatever the
    // pattern, so that only the row's own file varies.
    const std::string map = joined(cases[4].lines, "C");
    for (const auto& c : cases) {
        // The fatal rows also check line counting: a CR LF must count as one line and a lone CR as
        // one too, or the line number in the message would change with the pattern.
        for (const char* ends : {"C", "L", "R", "LC", "CLL", "RC", "LRRC"}) {
            SCOPED_TRACE(std::string(c.reader) + ", line ends " + ends);
            const std::string text = joined(c.lines, ends);
            std::string error;
            ASSERT_TRUE(wpr_write("LINES.WPR",
                                  {{c.file, {text.begin(), text.end()}},
                                   {"LEVELT.SAT", {surfaces.begin(), surfaces.end()}},
                                   {"LEVELS.TSM", {map.begin(), map.end()}}},
                                  &error))
                << error;
            // The archive has just been rewritten under the same name, so whatever the last pass
            // left in the resources must go before it is opened again.
            resource_reset();
            resources_from_archives("LINES.WPR");
            exit_trap trap;
            // A fatal message leaves the reader by an exception, past its oat_free and other
            // clean-up.
            [[maybe_unused]] exit_leaks_ignored leaks;
            std::string said;
            try {
                said = c.read();
            } catch (const trapped_exit& e) {
                said = e.message;
            }
            EXPECT_EQ(said, c.said);
        }
    }
    // A trapped exit would have skipped the free at the end of model_read, so the arena is freed
    // here as well.
    model_arena_free();
    resource_reset();
    std::remove("LINES.WPR");
}

}  // namespace
