// Sounds of the classes, POINT_SOUND, COUNTER_ACTION, TOUCH_SENSOR and
// pickup definitions with their inventory action files.
#include <cstring>

#include "actors/inventory.h"
#include "core/memory.h"
#include "core/oat.h"
#include "graphics/render/render_state.h"
#include "core/resource.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "tests/support/exit_trap.h"
#include "tests/world/classes_fixture.h"
#include "world/actions/action.h"
#include "world/actions/message.h"
#include "world/classes/pickup.h"
#include "world/draw_frame.h"
#include "world/sound/sound_def.h"
#include "world/objects/activation.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/shape.h"
#include "world/world.h"

namespace {

// Sends messages to objects and reads the score as the trace of which actions fired. The messages
// sent are kept until the end of the test, so an object may still refer to the record of the
// latest one while handling it.
class sound_objects : public classes_test {
protected:
    void TearDown() override
    {
        // Releases what the messages hold while the world is still up, before the base class takes
        // it down.
        for (object_message& m : messages_)
            message_free(&m);
        classes_test::TearDown();
    }
    // Sends a message of the kind with the "NAME value" lines as its record.
    void send(object_base* to, int kind, const std::string& lines)
    {
        // The scope is deleted before the message is handled, so message_init must leave the
        // message with all it needs.
        oat_scope* params = scope_from_text(lines);
        object_message m{};
        message_init(&m, kind, params);
        scope_delete(params);
        // The vector's copy takes over what m holds and is the one freed in TearDown; m itself
        // must not be freed as well. The address is taken after the push, because growing the
        // vector can move its elements.
        messages_.push_back(m);
        object_handle_message(to, &messages_.back());
    }
    int score() const { return level_state.live.score; }

    std::vector<object_message> messages_;
};

TEST_F(sound_objects, a_sound_record_is_read_under_its_key_and_busy_sounds_are_left_alone)
{
    oat_scope* record = oat_need_record(&file_, "HUM");
    audio_manager& sounds = audio_manager_get();
    // The key is looked up inside the scope that is passed. HUM's own record has no ABSENT, so no
    // slot is used; the file scope below does have a HUM record, and its sound goes into slot 0.
    EXPECT_EQ(sound_from_record(record, "ABSENT", 0x10), -1);
    EXPECT_EQ(sounds.used, 0);
    EXPECT_EQ(sound_from_record(&file_, "HUM", 0x10), 0);
    EXPECT_STREQ(sounds.sound_table[0].file_name, "HUM.WAV");

    for (int index : {1, 2})
        ASSERT_EQ(sound_from_record(&file_, "HUM", 0x10), index);
    // Slot 0 is playing, 1 is waiting and 2 is idle, so with the busy check on just 2 starts. The
    // -1 is passed over.
    int indices[] = {-1, 0, 1, 2};
    sounds.sound_table[0].play_state = SOUND_PLAYING;
    sounds.sound_table[1].play_state = SOUND_WAITING;
    sounds.sound_table[2].play_state = SOUND_IDLE;
    sound_list list{4, indices};
    sound_list_start(&list, 1);
    EXPECT_EQ(fake_sound_output.started, std::vector<int>{2});
    sounds_stop_all();  // 2 has ended: its next start is heard
    // With the check off all three start, and they are added after the 2 recorded earlier: {2, 0,
    // 1, 2}.
    sound_list_start(&list, 0);
    EXPECT_EQ(fake_sound_output.started, (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(sound_objects, point_sounds_register_looping_or_once_and_restart_in_range)
{
    object_base* hum = spawn("HUM", {3, 0, 0});
    object_base* bell = spawn("BELL", {-3, 0, 0});
    const audio_manager& sounds = audio_manager_get();
    const std::vector<int>& started = fake_sound_output.started;
    ASSERT_EQ(sounds.used, 2);
    // The two differ in the loop bit 0x04: it is set in 0x2D and clear in 0x221. That decides
    // whether the tick restarts the sound or switches the object off when it has ended.
    EXPECT_EQ(sounds.sound_table[0].flags, 0x2D);
    EXPECT_EQ(sounds.sound_table[1].flags, 0x221);
    // An idle looping sound starts again once the eye is within its falloff.
    render.camera.eye = {30, 0, 0};
    // The eye is 27 units from the object at x = 3, too far for a start, yet the slot has the
    // object's position.
    hum->ops->tick(hum, 0.01f);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(sounds.sound_table[0].position.x, 3.0f);
    // Now the eye is 2 units away, and the idle sound starts.
    render.camera.eye = {5, 0, 0};
    hum->ops->tick(hum, 0.01f);
    EXPECT_EQ(started, std::vector<int>{0});
    send(hum, TARGET_SOUND, "CONTENTS TURN_OFF");
    EXPECT_EQ(fake_sound_output.ended, std::vector<int>{0});
    hum->ops->tick(hum, 0.01f);  // switched off: not restarted
    EXPECT_EQ(started.size(), 1u);
    send(hum, TARGET_SOUND, "CONTENTS SET_VOLUME\nSOUND_VOLUME 0.5");
    EXPECT_FLOAT_EQ(sounds.sound_table[0].volume, 0.5f);
    // Without SOUND_VOLUME the message puts the volume back to 1.
    send(hum, TARGET_SOUND, "CONTENTS SET_VOLUME");
    EXPECT_FLOAT_EQ(sounds.sound_table[0].volume, 1.0f);
    send(hum, TARGET_LIGHT, "CONTENTS TURN_ON");  // not for a sound: ignored
    EXPECT_FATAL(send(hum, TARGET_SOUND, "CONTENTS LOUDER"),
                 "ERROR: \"LOUDER\" is not a valid Sound_Message_Type");
    // A one-shot sound that has played switches its object off.
    sound_play(1);
    ASSERT_EQ(started, (std::vector<int>{0, 1}));
    // The sound is still playing, so the object has to stay enabled. It is switched off by the
    // first tick after the output reports the sound as ended.
    bell->ops->tick(bell, 0.01f);
    EXPECT_TRUE(bell->enabled);
    fake_sound_output_set_playing(1, false);
    bell->ops->tick(bell, 0.01f);
    EXPECT_FALSE(bell->enabled);
}

TEST_F(sound_objects, a_point_sound_plays_while_active_and_goes_with_its_object)
{
    object_base* hum = spawn("HUM");
    // Becoming active starts the sound and becoming inactive ends it, with no tick in between.
    hum->ops->active_changed(hum, 1);
    EXPECT_EQ(fake_sound_output.started, std::vector<int>{0});
    hum->ops->active_changed(hum, 0);
    EXPECT_EQ(fake_sound_output.ended, std::vector<int>{0});
    // destroy gives up what the object holds, the sound slot included, and the record is freed
    // after it. The other order would use freed memory.
    hum->destroy(hum);
    object_free_record(hum);
    EXPECT_EQ(audio_manager_get().sound_table[0].play_state, SOUND_FREE);
    // Without a sound nothing is played, stopped or started.
    object_base* silent = spawn("SILENT");
    silent->ops->tick(silent, 0.01f);
    silent->ops->active_changed(silent, 1);
    // The counts are still those left by HUM, so SILENT added neither a start nor a stop. Having
    // no sound must not be taken for a one-shot that has ended, which would disable it.
    EXPECT_EQ(fake_sound_output.started.size(), 1u);
    EXPECT_EQ(fake_sound_output.ended.size(), 1u);
    EXPECT_TRUE(silent->enabled);
}

TEST_F(sound_objects, a_counter_fires_the_actions_whose_threshold_it_reaches)
{
    // The score shows which entries fired: arriving at 1 adds 1, arriving at 3 adds 10, and a
    // further 100 with the KEY. An entry fires when the new count equals its threshold, not when
    // the count merely lies above it.
    object_base* tally = spawn("TALLY");
    send(tally, TARGET_COUNTER, "CONTENTS ADD\nVALUE 1");
    EXPECT_EQ(score(), 1);
    // 1 + 2 = 3 fires the entry worth 10 and not the one for 1 again, so 1 becomes 11.
    send(tally, TARGET_COUNTER, "CONTENTS ADD\nVALUE 2");
    EXPECT_EQ(score(), 11);  // the conditional entry needs a KEY
    // Coming down to a threshold fires it as well: 11 + 1 = 12.
    send(tally, TARGET_COUNTER, "CONTENTS SET\nVALUE 1");
    EXPECT_EQ(score(), 12);
    // The inventory is indexed by the hash of the item's name. From here on the count 3 is worth
    // 110.
    world_deps.inventory[item_name_hash("KEY")] = 1;
    // The sum is cut to a whole number after the addition. 1 + 2.9 gives 3, and 12 + 110 = 122.
    send(tally, TARGET_COUNTER, "CONTENTS ADD\nVALUE 2.9");  // trunc(3.9) = 3
    EXPECT_EQ(score(), 122);
    // Here the value itself is cut to 2 before the bits are combined.
    send(tally, TARGET_COUNTER, "CONTENTS XOR\nVALUE 2.7");  // 3 ^ 2 = 1
    EXPECT_EQ(score(), 123);
    send(tally, TARGET_COUNTER, "CONTENTS OR\nVALUE 2");  // 1 | 2 = 3
    EXPECT_EQ(score(), 233);
    // Converting a sum this far below the int range without a limit would be undefined. The held
    // count matches no threshold, so the score stays.
    send(tally, TARGET_COUNTER, "CONTENTS ADD\nVALUE -1e30");  // held to the int range
    EXPECT_EQ(score(), 233);
    EXPECT_FATAL(send(tally, TARGET_COUNTER, "CONTENTS DOUBLE\nVALUE 1"),
                 "ERROR: \"DOUBLE\" is not a valid Counter_Message_Type");
}

TEST_F(sound_objects, a_counter_fires_the_entries_of_one_threshold_in_file_order)
{
    object_base* signs = spawn("SIGNS");
    send(signs, TARGET_COUNTER, "CONTENTS ADD\nVALUE 1");
    EXPECT_STREQ(world_screen_text(), "SECOND");  // the later text replaces the earlier
}

TEST_F(sound_objects, a_counter_holds_fifty_actions_at_most)
{
    std::string actions = "OBJECT_TYPE COUNTER_ACTION\nCOUNTER 0\nACTIONS {\n";
    for (int i = 0; i < 51; ++i)
        actions += "? {\nCOUNTER 1\nTYPE GAME\n}\n";
    actions += "}\n";
    std::FILE* f = std::fopen("COUNT51.OAT", "wb");
    std::fputs(actions.c_str(), f);
    std::fclose(f);
    // Adds the working directory, where the file was just written, to the places searched.
    std::strcat(resource_state.search_path, ".;");
    oat_scope scope;
    oat_init(&scope);
    oat_load(&scope, "COUNT51");
    object_placement placement{};
    // The transform is worked out from the other placement fields, so it must be filled before the
    // object is created.
    placement_matrix(&placement.transform, &placement);
    EXPECT_FATAL(object_create_by_type(&placement, &scope),
                 "ERROR: COUNTER_ACTION with more than 50 ACTIONS\nfile COUNT51.OAT line 3");
    oat_free(&scope);
    std::remove("COUNT51.OAT");
}

TEST_F(sound_objects, a_touch_sensor_fires_once_and_then_switches_itself_off)
{
    object_base* plate = spawn("PLATE", {10, 0, 0});
    stand_in_player* player = make_player({20, 0, 0});
    // The shape is set by hand, since touched tests the player's world shape directly.
    shape_init_sphere(&player->phys.world_shape, {20, 0, 0}, 0.5f);
    plate->ops->touched(plate, &player->phys, &player->base);
    EXPECT_EQ(score(), 0);
    shape_init_sphere(&player->phys.world_shape, {14.5f, 0, 0}, 0.5f);  // the second shape
    plate->ops->touched(plate, &player->phys, &player->base);
    EXPECT_EQ(score(), 1);
    EXPECT_FALSE(plate->enabled);
    // The sound comes from the shape that was touched, at x = 14, and not from the object's own
    // position at x = 10.
    EXPECT_FLOAT_EQ(audio_manager_get().sound_table[0].position.x, 14.0f);
    EXPECT_EQ(fake_sound_output.started, std::vector<int>{0});
    // Its tick follows its first shape and measures how fast it moves.
    mat34_translate(*plate->parent_transform, {1, 0, 0});
    plate->ops->tick(plate, 0.5f);
    EXPECT_FLOAT_EQ(plate->position.x, 11.0f);
}

TEST_F(sound_objects, a_touch_sensor_without_self_disable_fires_every_substep_of_contact)
{
    object_base* wire = spawn("TRIPWIRE");
    object_base* edgy = spawn("EDGY_TRIPWIRE");
    stand_in_player* player = make_player({0, 0.3f, 0});
    shape_init_sphere(&player->phys.world_shape, {0, 0.3f, 0}, 0.5f);
    // Each call stands for one substep. Nothing remembers the earlier contact, so three calls add
    // 3 to the score.
    for (int i = 0; i < 3; ++i)
        wire->ops->touched(wire, &player->phys, &player->base);
    EXPECT_EQ(score(), 3);
    EXPECT_TRUE(wire->enabled);
    // Beyond an edge only a sensor that allows edge contacts fires.
    shape_init_sphere(&player->phys.world_shape, {0, 0.3f, -2.3f}, 0.5f);
    wire->ops->touched(wire, &player->phys, &player->base);
    EXPECT_EQ(score(), 3);
    edgy->ops->touched(edgy, &player->phys, &player->base);
    EXPECT_EQ(score(), 4);
    // Triangle tests elsewhere read this global mode, so a sensor must leave it at 0 after its own
    // test.
    EXPECT_EQ(world.triangle_test_mode, 0);
    // Only the player, since it lists no activators.
    auto* rock = reinterpret_cast<test_object*>(spawn("ROCK1"));
    // The rock gets the very shape that has just fired the sensor, so the one difference left is
    // who touches it.
    rock->phys.world_shape = player->phys.world_shape;
    edgy->ops->touched(edgy, &rock->phys, &rock->base);
    EXPECT_EQ(score(), 4);
    EXPECT_FATAL(spawn("NO_SHAPES"), "ERROR: TOUCH_SENSOR without SHAPES\nfile CLASSES.OAT line 334");
}

TEST_F(sound_objects, a_pickup_definition_reads_its_item_and_its_inventory_actions)
{
    object_base* owner = spawn("ROCK2");
    owner->is_treasure = 1;
    // Treasures are added to the level's total while the level is not yet active, which is the
    // state set here.
    level_state.level_active = 0;
    // A record that is no pickup gives null rather than a fatal error.
    EXPECT_EQ(pickup_read(owner, oat_need_record(&file_, "NOT_A_PICKUP")), nullptr);
    // Capturing must begin before the read, because the skipped line is reported while the action
    // file is being read.
    testing::internal::CaptureStdout();
    pickup_def* gem = pickup_read(owner, oat_need_record(&file_, "GEM"));
    // Its inventory actions' line that is no action is skipped, and said.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GEMS.iac line 3: skipped, as it starts with no count: "
              "note: lines that begin with a letter are skipped\n");
    ASSERT_NE(gem, nullptr);
    EXPECT_STREQ(gem->name, "GEM");
    EXPECT_EQ(gem->id, item_name_hash("GEM"));
    EXPECT_EQ(gem->merge_id, item_name_hash("JEWELS"));
    EXPECT_EQ(gem->incremental_icon, 1);
    EXPECT_EQ(gem->points, 250);
    EXPECT_FLOAT_EQ(gem->health, 0.25f);
    // This is a slot index: 0 is the first sound in the table, not a missing one.
    EXPECT_EQ(gem->sound, 0);
    EXPECT_EQ(gem->owner, owner);
    EXPECT_EQ(level_state.treasures_total, 1);
    ASSERT_NE(gem->held_object, nullptr);
    EXPECT_STREQ(gem->held_object->id, "HELD_GEM");
    EXPECT_FLOAT_EQ(gem->held_object->position.z, 3.0f);
    EXPECT_EQ(gem->no_held_object, 0);
    ASSERT_NE(gem->inventory_actions, nullptr);
    // The actions form a linked list, here with the counts 2 and 5 and a null at its end. The
    // skipped line leaves no entry.
    EXPECT_EQ(gem->inventory_actions->count, 2);
    EXPECT_STREQ(gem->inventory_actions->movie_name, "GEMS2.FLC");
    ASSERT_NE(gem->inventory_actions->next, nullptr);
    EXPECT_EQ(gem->inventory_actions->next->count, 5);
    EXPECT_EQ(gem->inventory_actions->next->next, nullptr);
    action_list_fire(gem->pickup_actions);
    EXPECT_EQ(score(), 5);
    // pickup_free releases what the definition holds and mem_free then releases the definition
    // itself, so both are needed, in this order.
    pickup_free(gem);
    mem_free(gem);
    // A pickup made during play does not add to the level's treasures.
    level_state.level_active = 1;
    gem = pickup_read(owner, oat_need_record(&file_, "GEM"));
    EXPECT_EQ(level_state.treasures_total, 1);
    pickup_free(gem);
    mem_free(gem);
    pickup_def* plain = pickup_read(owner, oat_need_record(&file_, "NORMAL_ICON"));
    EXPECT_EQ(plain->incremental_icon, 0);
    pickup_free(plain);
    mem_free(plain);
}

TEST_F(sound_objects, bad_pickups_and_inventory_action_files_are_fatal)
{
    object_base* owner = spawn("ROCK2");
    // Errors inside an action file name that file and its line, while a missing action file is
    // reported at the line of the record that asks for it. The long name has 26 letters and 7
    // digits, 33 characters against the limit of 31.
    const struct {
        const char* record;
        const char* message;
    } cases[] = {
        {"LONG_NAME", "ERROR: INV_ITEM_NAME longer than 31 chars: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\"\n"
                      "file CLASSES.OAT line 365"},
        {"BAD_ACTIONS", "Unknown Inventory Action:(EXPLODE) 3 EXPLODE B.FLC\nfile BADIAC.iac line 2"},
        {"CHANGING", "unknown inv action type\nfile CHANGE.iac line 1"},
        {"MISSING", "NOFILE.iac not found\nfile CLASSES.OAT line 380"},
        {"BAD_ICON_TYPE", "ERROR: INV_ICON_TYPE \"INCREMENTL\" is neither INCREMENTAL nor NORMAL\n"
                          "file CLASSES.OAT line 558"},
        {"BAD_HELD", "ERROR: bad OBJECT string \"1 2 3\"\nfile CLASSES.OAT line 569"},
    };
    for (const auto& c : cases) {
        // Adds the record's name to a failure, as the check below is the same line for all cases.
        SCOPED_TRACE(c.record);
        EXPECT_FATAL(pickup_read(owner, oat_need_record(&file_, c.record)), c.message);
    }
}

}  // namespace
