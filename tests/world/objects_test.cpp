// Objects from OBJECT lines and attribute files through the class table.
#include <cmath>
#include <cstring>
#include <string>

#include "core/oat.h"
#include "world/level_state.h"
#include "tests/support/exit_trap.h"
#include "tests/world/world_fixture.h"
#include "world/objects/activation.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Builds objects from OBJECT lines or bare attribute scopes and checks the record that results,
// the fatal messages for bad input, and the counting of enemies. The fixture adds two rooms that
// share the wall at x = 50, because a spawned object must land inside a room. Objects spawned
// directly are on no list: a test either destroys and frees them itself, or pushes them on
// world.objects and sets owning_list before it calls object_destroy.
class objects : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
        add_room("ROOMC", {50, -50, -50}, {60, 50, 50});
    }
};

TEST_F(objects, placement_line_reads_numbers_angles_and_file)
{
    object_placement p;
    oat_scope scope;
    // The line gives position, velocity and angles, then six more numbers and the attribute file's
    // name; leading spaces and a lower-case keyword are accepted. An angle of 7 comes back as 7 -
    // 2 pi = 0.7168147, and -7 as its negative. The scope is filled by the call, and the caller
    // frees it.
    parse_object_line(&p, &scope, " object 1 2 3  4 5 6  7 0 -7  0 0 0  1 1 1 ROCK");
    EXPECT_FLOAT_EQ(p.position.y, 2.0f);
    EXPECT_FLOAT_EQ(p.velocity.z, 6.0f);
    EXPECT_NEAR(p.angles.x, 0.7168147f, 1e-6f);
    EXPECT_EQ(p.angles.y, 0.0f);
    EXPECT_NEAR(p.angles.z, -0.7168147f, 1e-6f);
    EXPECT_FLOAT_EQ(p.transform.m[3][0], 1.0f);
    EXPECT_STREQ(oat_get_string(&scope, "ID", ""), "ROCK");
    oat_free(&scope);
}

TEST_F(objects, spawn_applies_offset_and_extra_attribute_groups)
{
    object_base* o = object_spawn(
        "OBJECT 1 2 3  0 0 0  0 0 0  0 0 0  1 1 1 ROCK {ENABLED FALSE}  {LIFETIME 2}", {10, 0, 0});
    EXPECT_EQ(o->ops, &test_object_ops);
    // The line's x of 1 plus the offset of 10.
    EXPECT_FLOAT_EQ(o->position.x, 11.0f);
    EXPECT_EQ(o->room, room_by_name("rooma"));
    EXPECT_EQ(o->enabled, 0);
    EXPECT_FLOAT_EQ(o->lifetime, 2.0f);
    EXPECT_STREQ(o->id, "ROCK");
    EXPECT_EQ(world.current_object_text, nullptr);
    // Nothing has put the object on a list, so the test ends it by hand. destroy comes first
    // because it still works on the record.
    o->destroy(o);
    object_free_record(o);
}

TEST_F(objects, bad_lines_are_fatal)
{
    // Fourteen numbers where fifteen are needed. The message quotes the line without its OBJECT
    // keyword.
    EXPECT_FATAL(object_spawn("OBJECT 1 2 3  0 0 0  0 0 0  0 0 0  1 1 ROCK", {0, 0, 0}),
                 "ERROR: bad OBJECT string \"1 2 3  0 0 0  0 0 0  0 0 0  1 1 ROCK\"");
    EXPECT_FATAL(object_spawn("1 2 3  0 0 0  0 0 0  0 0 0  1 1 1 ROCK {LIFETIME", {0, 0, 0}),
                 "ERROR: bad extra attributes");
    // A good first group does not excuse an unclosed second one.
    EXPECT_FATAL(object_spawn("1 2 3  0 0 0  0 0 0  0 0 0  1 1 1 ROCK {LIFETIME 2} {ID", {0, 0, 0}),
                 "ERROR: bad extra attributes");
    // "ID " and 130 letters make 133 characters, over the limit of 127.
    const std::string long_value =
        "1 2 3  0 0 0  0 0 0  0 0 0  1 1 1 ROCK {ID " + std::string(130, 'X') + "}";
    EXPECT_FATAL(object_spawn(long_value.c_str(), {0, 0, 0}), "ERROR: extra attribute longer than 127 chars");
    // The offset puts x at 501, while the rooms end at 60.
    EXPECT_FATAL(object_spawn("OBJECT 1 2 3  0 0 0  0 0 0  0 0 0  1 1 1 ROCK", {500, 0, 0}),
                 "ERROR: object placed outside of rooms:\n"
                 "OBJECT 1 2 3  0 0 0  0 0 0  0 0 0  1 1 1 ROCK\n");
}

TEST_F(objects, class_table_names_thirty_classes_and_unknown_ones_are_fatal)
{
    EXPECT_STREQ(object_type_table[0].name, "BODY_OBJECT");
    // Index 29 is the thirtieth entry, so with index 0 this pins both ends of the table's order.
    EXPECT_STREQ(object_type_table[29].name, "DAMAGE_ZONE");
    struct {
        const char* type;
        const char* message;
    } cases[] = {
        {"NOPE", "ERROR: OBJECT_TYPE \"NOPE\" not found"},
        {"test_object", "ERROR: OBJECT_TYPE \"test_object\" not found"},
    };
    object_placement p{};
    for (const auto& c : cases) {
        oat_scope scope;
        oat_init(&scope);
        oat_set_value(&scope, "OBJECT_TYPE", oat_parse_value("X", nullptr));
        // The name is written straight over the placeholder's text, so the lower-case test_object
        // reaches the lookup unchanged and shows that class names match by case. The text must
        // have room for its 11 characters and the terminator.
        std::strcpy(oat_find(&scope, "OBJECT_TYPE")->text, c.type);
        EXPECT_FATAL(object_create_by_type(&p, &scope), c.message);
        oat_free(&scope);
    }
}

TEST_F(objects, id_of_fifteen_characters_is_accepted_sixteen_is_fatal)
{
    // The letters A to O are fifteen; the P below is the sixteenth.
    test_object* t = make_object("ID ABCDEFGHIJKLMNO");
    EXPECT_STREQ(t->base.id, "ABCDEFGHIJKLMNO");
    EXPECT_FATAL(make_object("ID ABCDEFGHIJKLMNOP"),
                 "ERROR: ID string longer than 15 chars: \"ABCDEFGHIJKLMNOP\"");
}

TEST_F(objects, header_defaults)
{
    test_object* t = make_object("");
    EXPECT_STREQ(t->base.id, "");
    EXPECT_EQ(t->base.lifetime, 0.0f);
    EXPECT_EQ(t->base.enabled, 1);
    EXPECT_EQ(t->base.in_range, 0);
    EXPECT_EQ(t->base.active, 0);
    EXPECT_EQ(t->base.object_health, -1.0f);
    EXPECT_EQ(t->base.substep_tick, 1);
    EXPECT_EQ(t->base.death_actions, nullptr);
    // The attribute works in reverse: asking for a frame tick clears substep_tick, which is 1 by
    // default.
    EXPECT_EQ(make_object("FORCE_FRAME_TICK TRUE")->base.substep_tick, 0);
}

TEST_F(objects, additional_active_rooms_skip_unknown_names_and_are_bounded)
{
    object_base* o = object_spawn("0 0 0  0 0 0  0 0 0  0 0 0  1 1 1 WATCHER", {0, 0, 0});
    ASSERT_EQ(o->additional_room_count, 1);
    EXPECT_EQ(o->additional_active_rooms[0], room_by_name("ROOMC"));
    o->destroy(o);
    object_free_record(o);

    oat_scope scope;
    oat_init(&scope);
    oat_set_text(&scope, "OBJECT_TYPE", "TEST_OBJECT");
    oat_set_text(&scope, "ADDITIONAL_ACTIVE_ROOMS", "{");
    oat_scope* rooms = oat_need_record(&scope, "ADDITIONAL_ACTIVE_ROOMS");
    // The same room 33 times: repeats are not merged, so the last one goes over the limit of 32.
    for (int i = 0; i < MAX_ADDITIONAL_ROOMS + 1; ++i)
        oat_set_text(rooms, "?", "ROOMA");
    object_placement p{};
    EXPECT_FATAL(object_create_by_type(&p, &scope), "ERROR: more than 32 ADDITIONAL_ACTIVE_ROOMS");
    oat_free(&scope);
}

TEST_F(objects, enemies_are_counted_at_creation_and_at_destruction)
{
    object_base* o = object_spawn("0 0 0  0 0 0  0 0 0  0 0 0  1 1 1 ENEMY", {0, 0, 0});
    EXPECT_EQ(level_state.enemies_total, 1);
    // object_destroy takes the object off the list it belongs to, so the list pointer and the list
    // itself must agree first; world.objects is empty afterwards.
    o->owning_list = &world.objects;
    list_push(&world.objects, o);
    object_destroy(o);
    EXPECT_EQ(level_state.live.enemies_killed, 1);
    EXPECT_EQ(test_objects_destroyed, 1);
    EXPECT_EQ(world.objects, nullptr);
}

// What became of an enemy by the level's end, and whether the level
// counts it killed: once, at its removal or at the level's end, and only
// when it died.
struct enemy_fate {
    const char* name;
    void (*fate)(object_base* enemy);
    int kills;
};

// Harm of 0.1 leaves this enemy alive and 0.3 kills it. Only the last row removes the enemy
// itself; the others leave it on the list for the count at the level's end.
const enemy_fate enemy_fates[] = {
    {"never harmed", [](object_base*) {}, 0},
    {"wounded", [](object_base* o) { object_harm(o, 0.1f); }, 0},
    {"harmed to death, the level ending before its death's tick",
     [](object_base* o) { object_harm(o, 0.3f); }, 1},
    {"told to die out of sight, never ticked again", [](object_base* o) { object_die(o); }, 1},
    {"died by its controller, then faded out (disabled)",
     [](object_base* o) {
         object_note_death(o);
         object_set_enabled(o, 0);
     },
     1},
    {"died and removed in play",
     [](object_base* o) {
         object_die(o);
         object_destroy(o);
     },
     1},
};

TEST_F(objects, a_kill_counts_once_at_its_removal_or_at_the_levels_end)
{
    for (const enemy_fate& f : enemy_fates) {
        SCOPED_TRACE(f.name);
        // A fresh record for each row, or the kills of earlier rows would add up.
        level_state = level_record{};
        object_base* o = object_spawn("0 0 0  0 0 0  0 0 0  0 0 0  1 1 1 ENEMY", {0, 0, 0});
        o->owning_list = &world.objects;
        list_push(&world.objects, o);
        // From here on only level_state is read, since the last row has already destroyed the
        // object.
        f.fate(o);
        objects_count_dead_enemies();
        EXPECT_EQ(level_state.live.enemies_killed, f.kills);
        // A dead enemy still on the list is met again by this second pass and must not add another
        // kill.
        objects_count_dead_enemies();
        EXPECT_EQ(level_state.live.enemies_killed, f.kills) << "counted twice";
        world_free_objects();
    }
}

}  // namespace
