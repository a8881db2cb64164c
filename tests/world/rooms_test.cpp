// A three-room level from the fixture files: room commands, objects and
// portals; room_find and room_step at faces and links; command errors.
#include <cstring>

#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/render/portals.h"
#include "graphics/textures/textures.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_sound_output/fake_sound_output.h"
#include "tests/support/stand_in/core_deps/core_deps.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "tests/support/test_files.h"
#include "tests/support/test_resources.h"
#include "tests/world/world_fixture.h"
#include "world/objects/activation.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/rooms/room_commands.h"
#include "world/world.h"

namespace {

// ROOMA at the origin, ROOMB east of it, ROOMC above ROOMB; each box is
// (-10, 0, -10)..(10, 10, 10) around its origin, as the room meshes of the
// fixture files (ROOMA.VRX ...) give it.
class rooms : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        fake_sound_output_start();
        stand_in_core_reset();
        model_arena_init(model_arena_capacity(0));
        clump_registry_clear();
        model_cache_reset();
        a_ = make("ROOMA", {0, 0, 0});
        b_ = make("ROOMB", {20, 0, 0});
        c_ = make("ROOMC", {20, 10, 0});
        a_->links[SIDE_E] = b_;
        b_->links[SIDE_W] = a_;
        b_->links[SIDE_U] = c_;
        c_->links[SIDE_D] = b_;
    }

    void TearDown() override
    {
        world_test::TearDown();
        fake_sound_output_stop();
        model_cache_free_all();
        clump_registry_clear();
        model_arena_free();
    }

    room* make(const char* name, vec3 origin)
    {
        room* r = add_room(name, {0, 0, 0}, {0, 0, 0});
        delete r->physics;
        r->physics = nullptr;
        room_load_geometry(r, origin);
        return r;
    }

    void load_all()
    {
        for (room* r = world.room_list; r; r = r->next)
            room_load(r);
    }

    room* a_;
    room* b_;
    room* c_;
};

TEST_F(rooms, geometry_sets_box_centre_origin_start_room_and_reads_portals)
{
    EXPECT_EQ(world.start_room, a_);
    EXPECT_FLOAT_EQ(b_->box_min.x, 10.0f);
    EXPECT_FLOAT_EQ(b_->box_max.x, 30.0f);
    EXPECT_FLOAT_EQ(c_->centre.y, 15.0f);
    EXPECT_FLOAT_EQ(b_->scale.z, 1.0f);
    // ROOMA.POR gives ROOMA its east portal; the other rooms have none.
    ASSERT_NE(a_->portals[SIDE_E], nullptr);
    ASSERT_EQ(a_->portals[SIDE_E]->count, 3);
    EXPECT_FLOAT_EQ(a_->portals[SIDE_E]->verts[2]->z, 10.0f);
    EXPECT_EQ(a_->portals[SIDE_W], nullptr);
    for (room_portal* p : b_->portals)
        EXPECT_EQ(p, nullptr);
}

TEST_F(rooms, room_files_run_commands_last_first_and_place_objects)
{
    load_all();
    // ROOMA: PHYSICS GRAVITY NORMAL ... 20 gives strength 10 along -y.
    EXPECT_FLOAT_EQ(a_->physics->gravity.strength, 10.0f);
    EXPECT_FLOAT_EQ(a_->physics->gravity.pull.y, -1.0f);
    EXPECT_FLOAT_EQ(a_->physics->air_friction, 0.0f);
    EXPECT_EQ(a_->innerlink_mask, 1 << SIDE_E);
    EXPECT_EQ(a_->extralink_mask, 1 << 13);  // EU
    // The earlier SOUND of the file stays: CAVE at 0.5, cut at once.
    const audio_manager& sounds = audio_manager_get();
    ASSERT_EQ(sounds.used, 2);
    const sound_slot& cave = sounds.sound_table[1];
    EXPECT_STREQ(cave.file_name, "CAVE");
    EXPECT_FLOAT_EQ(cave.volume, 0.5f);
    EXPECT_EQ(cave.flags, 52);
    EXPECT_FLOAT_EQ(cave.falloff_sq, 10.0f * 10.0f);
    EXPECT_EQ(a_->sound, 1);
    EXPECT_EQ(a_->flags & ROOM_MUSIC_CUT, ROOM_MUSIC_CUT);
    EXPECT_FLOAT_EQ(cave.start_delay, 2.5f);
    EXPECT_FLOAT_EQ(cave.fade_in_rate, 2.0f);
    EXPECT_FLOAT_EQ(cave.fade_out_rate, 2.0f);
    // Objects: the RAT OBJECT command and the two OBJECTS records.
    std::vector<std::string> ids;
    for (list_node* n = world.objects; n; n = n->next)
        ids.push_back(static_cast<object_base*>(n->data)->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"FIRST", "SECOND", "ROCKA"}));
    object_base* first = static_cast<object_base*>(world.objects->data);
    EXPECT_FLOAT_EQ(first->position.x, 2.0f);
    EXPECT_EQ(first->room, a_);
    EXPECT_EQ(first->owning_list, &world.objects);

    // ROOMB: a central attractor moved by the origin, bounds, silence, a kludge room.
    ASSERT_EQ(b_->physics->gravity.kind, GRAVITY_CENTRAL);
    EXPECT_FLOAT_EQ(b_->physics->gravity.attractors[0].position.x, 20.0f);
    EXPECT_FLOAT_EQ(b_->physics->gravity.attractors[0].strength, 4.0f);
    EXPECT_FLOAT_EQ(b_->box_max.y, 11.0f);
    EXPECT_EQ(b_->sound, -2);
    ASSERT_NE(b_->kludge_links, nullptr);
    room* kludge = static_cast<room*>(b_->kludge_links->data);
    EXPECT_STREQ(kludge->name, "ROOMK");
    EXPECT_FLOAT_EQ(kludge->origin.x, 100.0f);
    EXPECT_EQ(room_by_name("ROOMK"), nullptr);

    // ROOMC has no room file: default physics.
    EXPECT_FLOAT_EQ(c_->physics->gravity.strength, 10.0f);
    EXPECT_FLOAT_EQ(c_->physics->air_friction, 1.0f);
}

TEST_F(rooms, find_and_by_name)
{
    EXPECT_EQ(room_find({0, 5, 0}), a_);
    EXPECT_EQ(room_find({10, 5, 0}), a_);  // the shared face: the earlier room
    EXPECT_EQ(room_find({10.01f, 5, 0}), b_);
    EXPECT_EQ(room_find({20, 10, 0}), b_);
    EXPECT_EQ(room_find({20, 10.5f, 0}), c_);
    EXPECT_EQ(room_find({100, 0, 0}), nullptr);
    EXPECT_EQ(room_by_name("roomb"), b_);
    EXPECT_EQ(room_by_name("ROOMX"), nullptr);
}

TEST_F(rooms, step_follows_at_most_one_link_per_axis)
{
    struct {
        room* from;
        vec3 point;
        room* expected;
    } cases[] = {
        {a_, {13, 5, 0}, b_},   // beyond E with a link
        {a_, {-13, 5, 0}, a_},  // beyond W without a link
        {a_, {5, 5, 12}, a_},   // beyond S without a link
        {b_, {20, 12, 0}, c_},  // beyond U
        {a_, {13, 12, 0}, c_},  // E then U from the room reached
        {c_, {5, 5, 0}, b_},    // no W link from ROOMC: x stays; then D
        {a_, {33, 5, 0}, b_},   // two rooms over: one link per call
    };
    for (const auto& c : cases)
        EXPECT_EQ(room_step(c.from, c.point), c.expected)
            << c.from->name << " " << c.point.x << " " << c.point.y;
    EXPECT_FATAL(room_step(nullptr, {0, 0, 0}), "room link err W/S");
}

TEST_F(rooms, overlap_is_reported_and_duplicates_are_fatal)
{
    room* d = make("ROOMD", {5, 2, 3});  // the same box as ROOMA
    testing::internal::CaptureStdout();
    room_load(d);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR: rooms ROOMD ( -5.000000 2.000000 -7.000000  15.000000 12.000000 "
                       "13.000000 ) \n\tand ROOMA"),
              std::string::npos);
    std::strcpy(d->name, "ROOMB");
    EXPECT_FATAL(room_load(d), "ERROR: room loaded twice:\"ROOMB\"");
}

TEST_F(rooms, command_errors_are_fatal_with_their_messages)
{
    for (room* r = world.room_list; r; r = r->next)
        if (!r->physics) {
            r->physics = new room_physics;
            room_physics_init(r->physics);
        }
    auto run = [&](const char* keyword, const char* args) {
        for (const room_command& c : RAT_COMMANDS)
            if (std::strcmp(c.keyword, keyword) == 0)
                c.run(c_, args);
    };
    struct {
        const char* keyword;
        const char* args;
        const char* message;
    } cases[] = {
        {"PHYSICS", "", "ERROR: bad PHSYICS command"},
        {"PHYSICS", "WIND 3", "ERROR: bad PHSYICS command"},
        {"PHYSICS", "GRAVITY", "ERROR: bad GRAVITY command"},
        {"PHYSICS", "GRAVITY SIDEWAYS 1", "ERROR: bad GRAVITY command"},
        {"PHYSICS", "GRAVITY NORMAL 0 1 0 0 -1 0", "ERROR: bad GRAVITY NORMAL command"},
        {"PHYSICS", "GRAVITY CENTRAL 0 0 0 1 2", "ERROR: bad GRAVITY CENTRAL command"},
        {"PHYSICS", "AIRFRICTION", "ERROR: bad AIRFRICTION command"},
        {"PHYSICS", "AIRFRICTION -1", "ERROR: AIRFRICTION factor must be greater than 0"},
        {"EXTRALINK", "", "ERROR: bad room link"},
        {"EXTRALINK", "NS", "ERROR: EXTRALINK parameter (NS)"},
        {"INNERLINK", "X", "ERROR: INNERLINK parameter (X)"},
        {"KLUDGELINK", "ROOMK 1 2", "ERROR: bad kludge link"},
        {"KLUDGELINK", "LONGNAMEX 1 2 3", "ERROR: kludge room name longer than 8 chars: \"LONGNAMEX\""},
        {"CHANGE_BOUNDS", "1 2 3 4 5", "ERROR: bad CHANGE_BOUNDS command"},
        {"SOUND", "", "ROOM SOUND def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.args);
        EXPECT_FATAL(run(c.keyword, c.args), c.message);
    }
    run("EXTRALINK", "DD");
    EXPECT_EQ(c_->extralink_mask, 1 << 29);
    run("INNERLINK", "North");
    EXPECT_EQ(c_->innerlink_mask, 1 << SIDE_N);
}

TEST_F(rooms, an_unknown_command_names_the_room_and_the_word)
{
    room* x = make("ROOMX", {500, 0, 0});
    EXPECT_FATAL(room_load(x), "ERROR: parse error in file ROOMX - can't understand TELEPORT\nfile ROOMX.RAT line 2");
}

// An object placed outside every room names the line that placed it and
// the file and line that line was read from.
TEST_F(rooms, an_object_placed_outside_names_its_file_and_line)
{
    temp_directory folder;
    resources_from_folders({folder.path(), std::string(VURDA_TEST_DATA_DIR) + "/data"});
    const struct {
        const char* rat;
        const char* message;
    } cases[] = {
        {"# an OBJECTS record\r\nOBJECTS {\r\n  ? {\r\n"
         "    OBJSTR OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n"
         "    OBJECT_TYPE TEST_OBJECT\r\n  }\r\n}\r\n",
         "ERROR: object placed outside of rooms:\n"
         "OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1\nfile ROOMQ.RAT line 4"},
        {"RAT_COMMANDS {\r\n  ? SOUND NULL\r\n  ? OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 ROCK\r\n}\r\n",
         "ERROR: object placed outside of rooms:\n"
         "500 0 0  0 0 0  0 0 0  0 0 0  1 1 1 ROCK\nfile ROOMQ.RAT line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_file(folder.path() + "/ROOMQ.RAT", c.rat);
        room* q = add_room("ROOMQ", {-1, -1, -1}, {1, 1, 1});
        delete q->physics;
        q->physics = nullptr;
        EXPECT_FATAL(room_load(q), c.message);
        EXPECT_EQ(world.current_object_text, nullptr);
        EXPECT_EQ(world.current_object_source.file, nullptr);
        room_list_free();
    }
}

}  // namespace
