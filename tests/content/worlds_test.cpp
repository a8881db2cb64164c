// The levels of both worlds and the two bonus rounds through the game's
// readers: every room of each level made as the level start makes it,
// its room file run by the world's room reader with its objects; the
// treasures the tally counts; a portal for every link, through which a
// body that crosses it in one physics step arrives in the room beyond;
// and how each level ends: an untimed level when the player steps into
// its end zone, a bonus round by its timer.
// World 1's door opens when both of its buttons have been pressed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "core/collision/shape.h"
#include "core/list.h"
#include "core/resource.h"
#include "graphics/render/portals.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "tests/content/content_fixture.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

struct level_case {
    const char* level;
    size_t rooms;
    int treasures;
    bool timed;  // a bonus round
    // The end zone plays lvend.flm (world 0's first level, whose demo
    // recordings are written from scripts, has no movie at its end).
    bool end_movie = true;
    // The content folder of the level's sources when it is not the
    // level's own: one folder holds a world's levels.
    const char* folder = nullptr;

    std::string folder_name() const { return folder ? folder : level; }
};

void PrintTo(const level_case& c, std::ostream* out) { *out << c.level; }

const level_case levels[] = {
    {"world0", 10, 1, false, false},
    {"depths", 10, 4, false, true, "world0"},
    {"spire", 6, 4, false, true, "world0"},
    {"world1", 6, 6, false},
    {"grotto", 6, 3, false, true, "world1"},
    {"chasm", 4, 3, false, true, "world1"},
    {"bonus0", 1, 12, true},
    {"bonus1", 2, 12, true},
};

class worlds_test : public content_test {
protected:
    void TearDown() override
    {
        free_level();
        world_deps_reset();
        world_render_hooks_remove();
        content_test::TearDown();
    }

    // The level's rooms as the level start makes them (records in file
    // order with their geometry, then the links), and every room file
    // read while the level counts as loading, so that treasures count.
    void load_level(const std::string& level)
    {
        open_level_archive(level);
        world_deps_reset();
        level_state.level_active = 0;
        platform_common.record_mode = 0;
        world_clear();
        expect_loads(level + "'s rooms", [&] {
            phys_surfaces_load(level.c_str());
            lines_ = level_rooms(level);
            make_level_rooms(level);
            for (room* each = world.room_list; each; each = each->next)
                room_load(each);
        });
        level_state.level_active = 1;
    }

    static object_base* object_by_id(const char* id)
    {
        for (list_node* n = world.objects; n; n = n->next) {
            auto* o = static_cast<object_base*>(n->data);
            if (std::strcmp(o->id, id) == 0)
                return o;
        }
        return nullptr;
    }

    // A player stand-in whose physical body is a sphere of 0.5.
    static stand_in_player* make_player(vec3 position)
    {
        stand_in_player* p = world_deps_make_player(position);
        move(p, position, position);
        return p;
    }

    static void move(stand_in_player* p, vec3 from, vec3 to)
    {
        p->phys.old_position = from;
        p->phys.position = to;
        shape_init_sphere(&p->phys.world_shape, to, 0.5f);
    }

    // One substep of an object's contact with the player, as the world
    // step gives it.
    static void touch(object_base* o, stand_in_player* p)
    {
        world.substep_dt = 0.01f;
        o->ops->tick(o, 0.01f);
        o->ops->touched(o, &p->phys, &p->base);
    }

    // The level file's time limit; -1 without a TIMER line.
    float level_timer(const std::string& level)
    {
        std::istringstream text(resource_text(level + ".lev"));
        std::string line;
        float timer = -1;
        while (std::getline(text, line)) {
            char keyword[300];
            int seconds;
            if (std::sscanf(line.c_str(), "%299s %d", keyword, &seconds) == 2 &&
                strcasecmp(keyword, "TIMER") == 0)
                timer = float(seconds);
        }
        return timer;
    }

    std::vector<level_room_line> lines_;
};

class each_level : public worlds_test, public ::testing::WithParamInterface<level_case> {};

TEST_P(each_level, rooms_load_with_a_portal_for_every_link_and_their_treasures)
{
    const level_case& c = GetParam();
    load_level(c.level);
    ASSERT_EQ(lines_.size(), c.rooms);
    for (room* r = world.room_list; r; r = r->next)
        for (int s = 0; s < ROOM_SIDES; ++s) {
            EXPECT_EQ(r->links[s] != nullptr, r->portals[s] != nullptr) << r->name << " side " << s;
            if (r->links[s] && r->links[s]->links[s ^ 1] != r)
                ADD_FAILURE() << r->links[s]->name << " does not link back to " << r->name;
        }
    int treasures = 0;
    for (list_node* n = world.objects; n; n = n->next) {
        auto* o = static_cast<object_base*>(n->data);
        ASSERT_NE(o->room, nullptr) << "an object outside every room: " << o->id;
        treasures += o->is_treasure;
    }
    EXPECT_EQ(treasures, c.treasures);
    EXPECT_EQ(level_state.treasures_total, c.treasures);
}

TEST_P(each_level, the_level_can_end)
{
    const level_case& c = GetParam();
    load_level(c.level);
    const float timer = level_timer(c.level);
    if (c.timed) {
        // A bonus round ends when its time is up or every treasure is
        // taken; its world's level (untimed) leads to it.
        EXPECT_GT(timer, 0.0f);
        return;
    }
    EXPECT_LT(timer, 0.0f);
    object_base* end = object_by_id("LEVEL_END");
    ASSERT_NE(end, nullptr);
    stand_in_player* p = make_player({0, 1, 0});
    const vec3 outside{end->position.x, 1, end->position.z + 6};
    const vec3 inside{end->position.x, 1, end->position.z};
    move(p, outside, outside);
    touch(end, p);
    EXPECT_EQ(level_state.leave_level_request, 0);
    move(p, outside, inside);
    touch(end, p);
    EXPECT_EQ(level_state.leave_level_request, 1);
    level_state.leave_level_request = 0;
    ASSERT_EQ(world_deps.cutscenes.size(), c.end_movie ? 1u : 0u);
    if (!c.end_movie)
        return;
    // The attribute reader gives the name in upper case; resources are
    // found without regard to case.
    EXPECT_EQ(strcasecmp(world_deps.cutscenes[0].c_str(), "lvend.flm"), 0) << world_deps.cutscenes[0];
}

// A body that crosses a portal plane within one physics step, at the top
// speed a body of the hero's size may have in the longest step a frame
// gives (half its radius in 0.01 s, for 0.02 s: its radius), straight
// through or slanting towards any side of the opening, is in the room
// beyond after the step; and back again. The step follows the link of
// the face it crosses.
TEST_P(each_level, a_body_crossing_a_portal_in_one_step_is_in_the_room_beyond)
{
    load_level(GetParam().level);
    constexpr float RADIUS = 0.9f;
    constexpr float STEP_TIME = 0.02f;
    phys_params params{};
    params.mass = 90;
    params.radius = RADIUS;
    shape_init_sphere(&params.shape, {0, 0, 0}, RADIUS);
    auto inside = [](const room* r, const vec3& p) {
        return p.x >= r->box_min.x && p.x <= r->box_max.x && p.y >= r->box_min.y && p.y <= r->box_max.y &&
               p.z >= r->box_min.z && p.z <= r->box_max.z;
    };
    // The outward normal of each side: N, S, E, W, U, D.
    const vec3 outward[ROOM_SIDES] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (room* r = world.room_list; r; r = r->next)
        for (int side = 0; side < ROOM_SIDES; ++side) {
            room* beyond = r->links[side] ? room_link(r, side) : nullptr;
            const room_portal* portal = r->portals[side];
            if (!beyond || !portal)
                continue;
            vec3 centre{};
            for (int v = 0; v < portal->count; ++v)
                centre = vadd(centre, vscale(*portal->verts[v], 1.0f / float(portal->count)));
            const vec3 out = outward[side];
            // Straight through, and slanting by 45 degrees along each of
            // the face's two axes, either way.
            std::vector<vec3> ways{out};
            for (const vec3& across : {vec3{out.y, out.z, out.x}, vec3{out.z, out.x, out.y}})
                for (float sign : {1.0f, -1.0f})
                    ways.push_back(vscale(vadd(out, vscale(across, sign)), std::sqrt(0.5f)));
            for (const vec3& way : ways) {
                moving_body mover{};
                const vec3 velocity = vscale(way, RADIUS * 50);
                // Half the step before the portal's plane, half beyond it.
                phys_init(&mover.phys, vsub(centre, vscale(velocity, 0.5f * STEP_TIME)), velocity, nullptr,
                          &params);
                ASSERT_EQ(mover.phys.room, r) << r->name << " side " << side;
                phys_step(&mover, STEP_TIME);
                EXPECT_EQ(mover.phys.room, beyond)
                    << "from " << r->name << " side " << ROOM_SIDE_LETTERS[side] << " slanting " << way.x
                    << " " << way.y << " " << way.z << ": in " << mover.phys.room->name;
                EXPECT_TRUE(inside(beyond, mover.phys.position)) << r->name << " to " << beyond->name;
                phys_free(&mover.phys);
            }
        }
}

// A source shipped beside the archives as a loose compressed file of the
// data folder: the game unpacks the source's bytes from it.
bool shipped_loose(const std::filesystem::path& source)
{
    std::string name = source.filename().string();
    name.back() = '_';
    const std::string loose = content_data_dir() + "/" + name;
    if (!std::filesystem::is_regular_file(loose))
        return false;
    std::vector<unsigned char> buffer(MAX_RESOURCE_SIZE);
    const int length = zfile_gunzip(loose.c_str(), buffer.data());
    return read_file(source.string()) == std::string(buffer.begin(), buffer.begin() + length);
}

// The level's archive holds its level file, and its members all have DOS
// names; every source of the level's folder is packed into the archive of
// one of the folder's levels, or shipped beside them as a loose
// compressed file.
TEST_P(each_level, archive_holds_every_source_of_its_folder)
{
    const std::string level = GetParam().level;
    const std::string folder = GetParam().folder_name();
    auto upper = [](std::string n) {
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::toupper(c); });
        return n;
    };
    std::set<std::string> own;
    for (const wpr_member& m : archive_members(level + ".wpr")) {
        EXPECT_TRUE(is_dos_name(m.name)) << m.name;
        own.insert(upper(m.name));
    }
    EXPECT_EQ(own.count(upper(level + ".lev")), 1u);
    std::set<std::string> names;
    for (const level_case& c : levels)
        if (c.folder_name() == folder)
            for (const wpr_member& m : archive_members(std::string(c.level) + ".wpr"))
                names.insert(upper(m.name));
    for (const auto& entry : std::filesystem::directory_iterator(content_source_dir() + "/" + folder)) {
        if (entry.path().filename() != "CMakeLists.txt") {
            EXPECT_TRUE(names.count(upper(entry.path().filename().string())) == 1 || shipped_loose(entry.path()))
                << entry.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(levels, each_level, ::testing::ValuesIn(levels),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_F(worlds_test, world1_door_opens_when_both_buttons_are_pressed)
{
    load_level("world1");
    object_base* door = object_by_id("CAVE_DOOR");
    object_base* cave_button = object_by_id("CAVE_BUTTON");
    object_base* lake_button = object_by_id("LAKE_BUTTON");
    ASSERT_TRUE(door && cave_button && lake_button);
    ASSERT_NE(door->ops->get_body, nullptr);
    EXPECT_STREQ(door->room->name, "W1DOOR");
    EXPECT_EQ(door->enabled, 1);
    stand_in_player* p = make_player(cave_button->position);
    touch(cave_button, p);
    EXPECT_EQ(door->enabled, 1);
    move(p, lake_button->position, lake_button->position);
    touch(lake_button, p);
    EXPECT_EQ(door->enabled, 0);
}

}  // namespace
