// World 0's level through the game's readers: palette and textures,
// texture animation, room meshes with their portals and links, room
// files, surfaces and the start camera.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "core/memory.h"
#include "core/oat.h"
#include "core/resource.h"
#include "graphics/models/model.h"
#include "graphics/render/portals.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"
#include "tests/content/content_fixture.h"
#include "world/objects/placement.h"
#include "world/rooms/room.h"

namespace {

constexpr const char* side_letters = ROOM_SIDE_LETTERS;
// Sides come in facing pairs, 0 with 1, 2 with 3 and 4 with 5, so a neighbour reached through side
// 4 links back on its side 5.
constexpr int opposite_side[6] = {1, 0, 3, 2, 5, 4};
// The axis a side's face is perpendicular to, 0 for x, 1 for y and 2 for z: sides 0 and 1 face
// along z, 2 and 3 along x, 4 and 5 along y.
constexpr int side_axis[6] = {2, 2, 0, 0, 1, 1};
// Whether the side is the box's high face on its axis. Each pair holds one true and one false, so
// a high face meets its neighbour's low face. Side 4 is the top, side 5 the bottom.
constexpr bool side_high[6] = {false, true, true, false, true, false};

// Reads the vector as three floats in a row from x on, so axis must be 0, 1 or 2.
float axis_of(const vec3& v, int axis) { return (&v.x)[axis]; }

// A ROOM line with its mesh's box in level coordinates (the origin is already added) and a room
// record filled just far enough for portals_load. The record's portals are freed by free_rooms and
// by no destructor, so a copy shares them.
struct loaded_room {
    level_room_line line;
    vec3 low, high;
    room record{};
};

// Holds the rooms of one level at a time in rooms_, apart from the game's own room list. A test
// calls load_rooms for a level, then one of the check methods, which read rooms_ and look up
// neighbours with find.
class level_test : public content_test {
protected:
    void SetUp() override
    {
        // The base comes first: it opens the archives that textures_read needs, and its
        // textures_free would drop a palette read earlier.
        content_test::SetUp();
        expect_loads("the level's palette and textures", [] { textures_read("level001"); });
    }

    void TearDown() override
    {
        // Frees the portals of the level loaded last, so a test need not do so.
        free_rooms();
        content_test::TearDown();
    }

    void free_rooms()
    {
        for (auto& r : rooms_)
            for (room_portal*& p : r.record.portals)
                if (p) {
                    // The vertices go first, while the portal that leads to them still exists.
                    // Since p is a reference, the null lands in the record itself.
                    portal_free_verts(p);
                    mem_free(p);
                    p = nullptr;
                }
        rooms_.clear();
    }

    // Every room of a level file with its mesh's box and its portals (the
    // rooms of the level loaded before are dropped).
    void load_rooms(const std::string& level = DEMO_LEVEL)
    {
        // Without this a test that walks several levels would lose the portals of the former one,
        // and find could return a room of the wrong level.
        free_rooms();
        open_level_archive(level);
        for (const level_room_line& line : level_rooms(level)) {
            loaded_room r{line, {}, {}, {}};
            // Cuts a name too long for the record and still terminates it; find compares the full
            // name in line.
            std::snprintf(r.record.name, sizeof r.record.name, "%s", line.name.c_str());
            r.record.origin = line.origin;
            // The ASSERT leaves just the lambda, so a room whose mesh fails is reported and still
            // added, and the loop goes on.
            expect_loads(line.name + " mesh", [&] {
                ASSERT_NE(room_mesh_get(&r.low, &r.high, line.name.c_str(), &line.origin), nullptr);
            });
            r.record.box_min = r.low;
            r.record.box_max = r.high;
            rooms_.push_back(r);
        }
        // A second pass, once rooms_ has stopped growing: push_back may move the elements, and
        // portals_load is given the address of a record inside one.
        for (loaded_room& r : rooms_) {
            oat_scope scope;
            oat_init(&scope);
            expect_loads(r.line.name + ".POR", [&] {
                oat_load_optional(&scope, r.line.name.c_str(), ".POR", 0);
                portals_load(&r.record, &scope);
            });
            oat_free(&scope);
        }
    }

    // Ignores case and returns the first match, or null if the level has no such room. The pointer
    // goes stale at the next load_rooms.
    loaded_room* find(const std::string& name)
    {
        for (loaded_room& r : rooms_)
            if (strcasecmp(r.line.name.c_str(), name.c_str()) == 0)
                return &r;
        return nullptr;
    }

    // An object of a room file stands inside its room, has a class, and
    // the model it shows loads.
    void check_object(const loaded_room& r, const vec3& position, oat_scope* attributes)
    {
        // Positions in room files are relative to the room's origin, while the box is in level
        // coordinates: x 2 in a room with origin x 10 is tested as 12. Standing exactly on the
        // box's face is allowed.
        const vec3 p{position.x + r.line.origin.x, position.y + r.line.origin.y,
                     position.z + r.line.origin.z};
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(axis_of(p, a), axis_of(r.low, a));
            EXPECT_LE(axis_of(p, a), axis_of(r.high, a));
        }
        EXPECT_NE(oat_get_string(attributes, "OBJECT_TYPE", nullptr), nullptr);
        // A missing BODY and one written as NULL are treated alike: the object shows no model, and
        // none is loaded.
        const char* body = oat_get_string(attributes, "BODY", "NULL");
        if (std::strcmp(body, "NULL") != 0) {
            model_instance* instance = model_get_instance(body, 0.05f);
            EXPECT_NE(instance, nullptr) << body;
            model_instance_free(instance);
        }
        // Counts over all rooms and levels of a test, since load_rooms leaves it alone.
        ++objects_;
    }

    void check_links();
    void check_no_overlap();
    void check_room_files(int& extra_links);
    void check_start_camera();

    std::vector<loaded_room> rooms_;
    int objects_ = 0;
};

TEST_F(level_test, palette_and_textures_load_with_whole_mip_chains)
{
    EXPECT_GE(textures.store.count, 16);
    for (const char* name :
         {"STONE", "BRICK", "WOOD", "METAL", "GRASS", "SAND", "ROOF", "LAVA", "WATER1", "WATER2", "WATER3"})
        EXPECT_GE(texture_find(name), 0) << name;
    size_t total = 0;
    for (int i = 0; i < textures.store.count; ++i) {
        SCOPED_TRACE(textures.store.names[size_t(i)]);
        const std::string name = textures.store.names[size_t(i)];
        // The low five bits of the header give the width as a power of two: 6 is 64 texels, 8 is
        // 256.
        const int s = static_cast<int>(textures.store.headers[size_t(i)] & 31);
        // 64 texels across; the crypt's carved walls 256, fine enough to
        // be seen close.
        EXPECT_EQ(s, name == "RUNEWALL" ? 8 : 6);
        total += texture_block_size(s);
        // Texel 255 is the colour key: the world's textures are opaque but
        // the crypt's embers, seen through between the coals.
        EXPECT_EQ(textures.store.has_key[size_t(i)], name == "EMBERS" ? 1 : 0);
    }
    // The textures lie in the block with nothing between or after them, so its size is the plain
    // sum of theirs.
    EXPECT_EQ(textures.store.block.size(), total);
    // The palette shades: entry 0 is black, and every ramp of 16 entries
    // grows brighter from its first entry to its last.
    EXPECT_EQ(textures.palette[0][0] + textures.palette[0][1] + textures.palette[0][2], 0);
    // Covers entries 0 to 239. Each entry is compared with the one before it in its ramp, by the
    // sum of its three colours: ramp 2, shade 1 sets entry 32 against entry 33. Equal sums fail
    // too.
    for (int ramp = 0; ramp < 15; ++ramp)
        for (int shade = 1; shade < 16; ++shade) {
            const auto* a = textures.palette[ramp * 16 + shade - 1];
            const auto* b = textures.palette[ramp * 16 + shade];
            EXPECT_LT(a[0] + a[1] + a[2], b[0] + b[1] + b[2]) << "ramp " << ramp << " shade " << shade;
        }
}

TEST_F(level_test, water_cycles_through_its_three_frames)
{
    expect_loads("the level's .tan", [] { tan_load(DEMO_LEVEL); });
    const int water = texture_find("WATER1");
    ASSERT_GE(water, 0);
    std::set<int> seen;
    // Samples before it steps, so the frame shown at the start counts. The twelve samples lie at
    // times 0 to 2.75. Comparing whole sets then demands all three frames and refuses any other
    // texture.
    for (int step = 0; step < 12; ++step) {
        seen.insert(texture_anim_current(water));
        tan_animate(0.25f);
    }
    EXPECT_EQ(seen, (std::set<int>{texture_find("WATER1"), texture_find("WATER2"), texture_find("WATER3")}));
}

// The world's levels, each in an archive of its own: its first, the
// depths and the spire.
const char* const world0_levels[] = {"world0", "depths", "spire"};

TEST_F(level_test, rooms_meet_their_linked_neighbours_through_portals_on_the_shared_face)
{
    for (const char* level : world0_levels) {
        SCOPED_TRACE(level);
        load_rooms(level);
        ASSERT_GE(rooms_.size(), 4u);
        check_links();
    }
}

TEST_F(level_test, room_boxes_do_not_overlap)
{
    for (const char* level : world0_levels) {
        SCOPED_TRACE(level);
        load_rooms(level);
        check_no_overlap();
    }
}

// Every room is visited, so a link between two rooms is checked from both ends. An ASSERT here
// ends the check of this level, but the calling test goes on to the next.
void level_test::check_links()
{
    for (loaded_room& r : rooms_) {
        SCOPED_TRACE(r.line.name);
        for (int s = 0; s < 6; ++s) {
            const room_portal* portal = r.record.portals[s];
            const std::string& link = r.line.links[s];
            // NULL marks a side without a neighbour, which must have no portal either.
            if (strcasecmp(link.c_str(), "NULL") == 0) {
                EXPECT_EQ(portal, nullptr) << "portal on side " << side_letters[s] << " without a link";
                continue;
            }
            loaded_room* n = find(link);
            ASSERT_NE(n, nullptr) << "link to a room that is not in the level: " << link;
            // If side 2 of one room names another, side 3 of that other must name the first.
            EXPECT_TRUE(strcasecmp(n->line.links[opposite_side[s]].c_str(), r.line.name.c_str()) == 0)
                << link << " does not link back on side " << side_letters[opposite_side[s]];
            const int axis = side_axis[s];
            // The two faces that should coincide: for side 2, this room's high x and the
            // neighbour's low x.
            const float face = axis_of(side_high[s] ? r.high : r.low, axis);
            const float other = axis_of(side_high[s] ? n->low : n->high, axis);
            EXPECT_NEAR(face, other, 0.01f)
                << "the box of " << link << " does not touch side " << side_letters[s];
            ASSERT_NE(portal, nullptr) << "link " << side_letters[s] << " without a portal";
            EXPECT_GE(portal->count, 3);
            for (int v = 0; v < portal->count; ++v) {
                // Portal vertices are in level coordinates once loaded, so they compare with the
                // boxes without adding the origin.
                const vec3& p = *portal->verts[v];
                EXPECT_NEAR(axis_of(p, axis), face, 0.01f);
                for (int a = 0; a < 3; ++a) {
                    // The face's own axis was checked above. On the other two the opening must lie
                    // where both faces overlap: heights 0 to 4 and 1 to 6 leave 1 to 4.
                    if (a == axis)
                        continue;
                    // Inside both rooms' faces.
                    EXPECT_GE(axis_of(p, a), std::max(axis_of(r.low, a), axis_of(n->low, a)) - 0.01f);
                    EXPECT_LE(axis_of(p, a), std::min(axis_of(r.high, a), axis_of(n->high, a)) + 0.01f);
                }
            }
        }
    }
}

void level_test::check_no_overlap()
{
    // Takes each pair both ways round, because a small box inside a large one has its corners in
    // the large one but not the reverse.
    for (const loaded_room& a : rooms_)
        for (const loaded_room& b : rooms_) {
            if (&a == &b)
                continue;
            for (int i = 0; i < 8; ++i) {
                // The bits of i choose low or high for x, y and z, so 0 to 7 give the eight
                // corners: 5 is high x, low y, high z.
                const vec3 c{i & 1 ? a.high.x : a.low.x, i & 2 ? a.high.y : a.low.y,
                             i & 4 ? a.high.z : a.low.z};
                bool inside = true;
                // A corner counts as inside when it is more than 0.1 within the other box on all
                // three axes. Rooms that share a face therefore pass: a corner at x 10 is not
                // inside a box that starts at x 10.
                for (int k = 0; k < 3; ++k)
                    inside = inside && axis_of(b.low, k) < axis_of(c, k) - 0.1f &&
                             axis_of(b.high, k) > axis_of(c, k) + 0.1f;
                EXPECT_FALSE(inside) << a.line.name << " and " << b.line.name << " intersect";
            }
        }
}

TEST_F(level_test, the_level_has_its_required_rooms)
{
    load_rooms();
    ASSERT_FALSE(rooms_.empty());
    // The pool's floor lies below the level's other floors (under water).
    const loaded_room* pool = find("POOL");
    const loaded_room* shaft = find("SHAFT");
    const loaded_room* vault = find("VAULT");
    // Stops before the pointers are used if a room is missing.
    ASSERT_TRUE(pool && shaft && vault);
    // Measured against the first room of the level file, the start room.
    EXPECT_LT(pool->low.y, rooms_[0].low.y);
    // The shaft is tall and has a room above it.
    EXPECT_GE(shaft->high.y - shaft->low.y, 3 * (shaft->high.x - shaft->low.x));
    // Side 4 is the high y face, so this link leads upwards.
    EXPECT_NE(find(shaft->line.links[4]), nullptr);
    // The vault is no neighbour of the start room: it is seen through an
    // extra link of the start room.
    for (const std::string& link : rooms_[0].line.links)
        EXPECT_NE(link, "VAULT");
}

TEST_F(level_test, room_files_hold_known_commands_valid_extra_links_and_objects)
{
    // Summed over the levels, as is objects_: a single level may have no extra link, but together
    // they need one.
    int extra_links = 0;
    for (const char* level : world0_levels) {
        SCOPED_TRACE(level);
        load_rooms(level);
        check_room_files(extra_links);
    }
    EXPECT_GE(extra_links, 1);
    EXPECT_GE(objects_, 4);
}

// Reads a room's commands and its object records. Objects come in two forms, an OBJECT command
// line or a record in OBJECTS, and both end in check_object.
void level_test::check_room_files(int& extra_links)
{
    static const std::set<std::string> commands = {"PHYSICS",    "EXTRALINK",      "INNERLINK",
                                                   "KLUDGELINK", "OBJECT",         "CHANGE_BOUNDS",
                                                   "SOUND",      "SOUND_ATTRIBUTE"};
    for (loaded_room& r : rooms_) {
        SCOPED_TRACE(r.line.name);
        oat_scope scope;
        oat_init(&scope);
        // An ASSERT inside returns from the lambda alone, so the room's scope is still freed and
        // the next room is checked.
        expect_loads(r.line.name + ".RAT", [&] {
            oat_load_optional(&scope, r.line.name.c_str(), ".RAT", 0);
            oat_list* list = oat_get_list(&scope, "RAT_COMMANDS");
            for (const oat_list_entry& e : list->entries) {
                std::istringstream words(oat_value_string(e.value));
                std::string word, argument;
                words >> word >> argument;
                EXPECT_EQ(commands.count(word), 1u) << word;
                if (word == "EXTRALINK") {
                    ++extra_links;
                    bool known = false;
                    for (const char* code : extralink_codes)
                        known = known || argument == code;
                    // Must hold before the argument's letters are used as sides below; a command
                    // without an argument leaves it empty and stops here.
                    ASSERT_TRUE(known) << argument;
                    // Both steps of the route lead to rooms.
                    loaded_room* first = find(r.line.links[room_side_of_letter(argument[0])]);
                    ASSERT_NE(first, nullptr) << argument;
                    // The second letter is a side of the neighbour, not of this room.
                    EXPECT_NE(find(first->line.links[room_side_of_letter(argument[1])]), nullptr) << argument;
                }
                if (word == "OBJECT") {
                    // The rest of the line is a placement and the object's attribute file.
                    const std::string line = oat_value_string(e.value);
                    object_placement placement{};
                    oat_scope object;
                    oat_init(&object);
                    // Passes on what follows the first space: in "OBJECT 1 2 3" that space is at
                    // 6, so the text starts at 7. With no space, npos + 1 wraps to 0 and the whole
                    // line is passed.
                    parse_object_line(&placement, &object, line.c_str() + line.find(' ') + 1);
                    check_object(r, placement.position, &object);
                    oat_free(&object);
                }
            }
            oat_list* objects = oat_get_list(&scope, "OBJECTS");
            for (const oat_list_entry& e : objects->entries) {
                oat_scope* record = oat_value_record(e.value);
                const char* text = oat_get_string(record, "OBJSTR", nullptr);
                object_placement placement{};
                parse_object_string(&placement, text);
                // The attributes are in an OBJATTRIBS record of their own or, without one, beside
                // OBJSTR in the object's record.
                check_object(r, placement.position,
                             oat_find(record, "OBJATTRIBS") ? oat_need_record(record, "OBJATTRIBS") : record);
            }
        });
        oat_free(&scope);
    }
}

TEST_F(level_test, surfaces_cover_the_texture_map_and_the_map_names_known_textures)
{
    // Both files as the surface reader takes them: a blank line would end
    // the file early, so there is none; '#' in the first column comments.
    std::set<std::string> surfaces;
    std::istringstream sat(resource_text(std::string(DEMO_LEVEL) + ".sat"));
    std::string line;
    while (std::getline(sat, line)) {
        ASSERT_FALSE(line.find_first_not_of(" \t\r") == std::string::npos)
            << "blank line in the surface file";
        if (line[0] == '#')
            continue;
        // The widths of 255 in the scan leave one byte for the terminator.
        char name[256], collide[256], sound[256], movie[256];
        float statf, kinf, health, volume;
        // All eight fields must parse, in this order; anything after them on the line is ignored.
        ASSERT_EQ(std::sscanf(line.c_str(), "%255s %f %f %255s %f %255s %f %255s", name, &statf, &kinf,
                              collide, &health, sound, &volume, movie),
                  8)
            << line;
        EXPECT_GE(statf, 0);
        EXPECT_GE(kinf, 0);
        surfaces.insert(name);
    }
    EXPECT_EQ(surfaces.count("DEFAULT"), 1u);
    // Comes after the surface file because each mapping is looked up in the set of names gathered
    // there.
    std::istringstream tsm(resource_text(std::string(DEMO_LEVEL) + ".tsm"));
    int mapped = 0;
    while (std::getline(tsm, line)) {
        ASSERT_FALSE(line.find_first_not_of(" \t\r") == std::string::npos) << "blank line in the texture map";
        if (line[0] == '#')
            continue;
        char texture[256], surface[256];
        ASSERT_EQ(std::sscanf(line.c_str(), "%255s %255s", texture, surface), 2) << line;
        EXPECT_GE(texture_find(texture), 0) << texture;
        EXPECT_EQ(surfaces.count(surface), 1u) << surface;
        // Counts mappings, not comment lines, so a file of comments alone fails below.
        ++mapped;
    }
    EXPECT_GE(mapped, 16);
}

TEST_F(level_test, the_first_room_places_the_start_camera_inside_itself)
{
    for (const char* level : world0_levels) {
        SCOPED_TRACE(level);
        load_rooms(level);
        check_start_camera();
    }
}

void level_test::check_start_camera()
{
    ASSERT_FALSE(rooms_.empty());
    const loaded_room& first = rooms_[0];
    std::istringstream text(resource_text(first.line.name + ".vrx"));
    std::string line;
    int cameras = 0;
    while (std::getline(text, line)) {
        float x, y, z, heading;
        // Gives 4 just when the line starts with the tag and all four numbers parse. Other lines
        // are skipped, so a camera line cut short shows up as a wrong count.
        if (std::sscanf(line.c_str(), "##CAMERA %f %f %f %f", &x, &y, &z, &heading) != 4)
            continue;
        ++cameras;
        const vec3 p{x + first.line.origin.x, y + first.line.origin.y, z + first.line.origin.z};
        for (int a = 0; a < 3; ++a) {
            // Strict, unlike the test for objects: a camera on the wall itself fails.
            EXPECT_GT(axis_of(p, a), axis_of(first.low, a));
            EXPECT_LT(axis_of(p, a), axis_of(first.high, a));
        }
    }
    EXPECT_EQ(cameras, 1);
}

TEST_F(level_test, every_texture_a_mesh_names_is_in_the_level)
{
    for (const char* level : world0_levels) {
        // Changes the archive but not the textures, so the meshes of all the levels are held
        // against the set read in SetUp.
        open_level_archive(level);
        std::vector<std::string> meshes;
        if (std::strcmp(level, DEMO_LEVEL) == 0)
            meshes = {"CRATE.vrx", "LIFT.vrx", "CRITTER.vrx"};
        for (const level_room_line& r : level_rooms(level))
            meshes.push_back(r.name + ".vrx");
        for (const std::string& mesh : meshes) {
            std::istringstream text(resource_text(mesh));
            std::string line;
            while (std::getline(text, line)) {
                char name[256];
                // The name is compared only once it has been read. NULL stands for no texture and
                // is passed over, and the lookup ignores case, unlike that of the texture map.
                if (std::sscanf(line.c_str(), "texture %255s", name) == 1 && strcasecmp(name, "NULL") != 0) {
                    EXPECT_GE(texture_find_nocase(name), 0) << mesh << ": " << name;
                }
            }
        }
    }
}

}  // namespace
