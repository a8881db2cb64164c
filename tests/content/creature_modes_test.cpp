// The creatures' animations set the modes their controllers wait for: a
// message list that starts a behaviour plays animations whose SET_MODE
// key frames give every mode the controller reacts to in that behaviour,
// at frames the animation reaches. A missing mode or a key frame past the
// animation's end leaves the creature waiting for ever.
//
// When a key frame is passed: an animation of N frames plays frames 0 to
// N - 1 and comes round at N - 1, so its last frame and frame 0 of the
// next loop are one point, passed in the step that wraps (of two modes
// passed in one step, the one listed first is written); frame 0 is never
// passed as an animation starts. Hence every key frame lies before the
// last frame, and a mode on frame 0 only comes as the animation starts
// again. The rat and the bat have no use for that and set none there. The
// land AI sets mode 0 as it enters a state and sends its animations, and
// its states read the mode every step: a land creature's frame 0 carries
// the mode a looping move goes on in (the punch's wind-up, the stun's
// turning, sleep), one the state waits in.
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/oat.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "tests/content/content_fixture.h"

namespace {

struct mode_contract {
    const char* list;     // a message list of the controller's record
    std::set<int> modes;  // the modes its animations must set
    // Null: `list` holds the messages. Else `list` holds records (a
    // punch, a stun) and this list of each holds them.
    const char* messages_of_each = nullptr;
    std::set<int> loop_modes = {};  // modes a land creature may set on frame 0
};

struct creature_contract {
    const char* file;   // attribute file
    const char* level;  // whose archive holds it
    const char* model;
    const char* record;  // the record of the message lists, or null: the file itself
    bool land;           // driven by the land AI
    std::vector<mode_contract> lists;
};

const creature_contract creatures[] = {
    {"RAT",
     "depths",
     "RAT",
     "RAT_MESSAGE_LIST",
     false,
     {{"TURN_LEFT_MESSAGES", {1, 2, 3}},
      {"TURN_RIGHT_MESSAGES", {1, 2, 3}},
      {"END_SNIFF_MESSAGES", {3}},
      {"LEAP_MESSAGES", {5}},
      {"LAND_MESSAGES", {7}},
      {"HIT_WALL_MESSAGES", {9}},
      {"PAIN_MESSAGES", {10}},
      {"DIE_MESSAGES", {11, 12}},
      {"WALK_MESSAGES", {}},
      {"GLIDE_MESSAGES", {}},
      {"ATTACK_MESSAGES", {}},
      {"OUTSIDE_MESSAGES", {}}}},
    {"BAT2",
     "spire",
     "BAT2",
     "BAT_MESSAGE_LIST",
     false,
     {{"LURK_MESSAGES", {1}},
      {"ATTACK_MESSAGES", {1}},
      {"RETREAT_MESSAGES", {1}},
      {"BITE_MESSAGES", {1}},
      {"HIT0_MESSAGES", {1}},
      {"HIT1_MESSAGES", {1}}}},
    // Waking ends on 64; a punch strikes on 51, ends its blow on 52 and
    // ends on 53, winding up in 50; a stun ends on 44, turning in 43;
    // sleep goes on in 60.
    {"BRUTE",
     "depths",
     "BRUTE",
     "LANDAI_MESSAGE_LIST",
     true,
     {{"STAND_MESSAGES", {}},
      {"WALK0_MESSAGES", {}},
      {"WALK1_MESSAGES", {}},
      {"WALK2_MESSAGES", {}},
      {"WALK3_MESSAGES", {}},
      {"SLEEP_MESSAGES", {}, nullptr, {60}},
      {"WAKE_UP_MESSAGES", {64}},
      {"DEATH_MESSAGES", {}},
      {"PUNCHES", {51, 52, 53}, "ANIM_MESSAGES", {50}},
      {"STUNS", {44}, "ANIM_MESSAGES", {43}}}},
    // Standing sets 39 (the cat leap's start from a halt); guarding goes
    // on in 50; the jump takes off on 40, strikes on 41, ends its blow on
    // 45 and ends on 44, aiming in 39; the leap glides on 81 (winding up
    // in 80) and lands on 84 (in 83); the cat leap flies on 101, comes
    // down on 102 and ends on 103, crouching in 100; the chucky bite
    // springs on 669, ends its blow on 670 and ends on 671, aiming in 668;
    // a pound strikes on 5001 and ends on 5002; the swipe and the stun as
    // the brute's punch and stun.
    {"HOUND",
     "depths",
     "HOUND",
     "LANDAI_MESSAGE_LIST",
     true,
     {{"STAND_MESSAGES", {39}},
      {"GUARD_MESSAGES", {}, nullptr, {50}},
      {"WALK0_MESSAGES", {}},
      {"WALK1_MESSAGES", {}},
      {"WALK2_MESSAGES", {}},
      {"WALK3_MESSAGES", {}},
      {"JUMP_MESSAGES", {40, 41, 44, 45}, nullptr, {39}},
      {"LEAP_START_MESSAGES", {81}, nullptr, {80}},
      {"LEAP_GLIDE_MESSAGES", {}},
      {"LEAP_END_MESSAGES", {84}, nullptr, {83}},
      {"CATLEAP_MESSAGES", {101, 102, 103}, nullptr, {100}},
      {"CHUCKY_BITE", {669, 670, 671}, nullptr, {668}},
      {"POUND_MESSAGES", {5001, 5002}},
      {"DEATH_MESSAGES", {}},
      {"PUNCHES", {51, 52, 53}, "ANIM_MESSAGES", {50}},
      {"STUNS", {44}, "ANIM_MESSAGES", {43}}}},
    // The ogre's gaits: the walk's four foot phases 1 to 4 and the run's
    // 5 to 8 (a turn in the stride waits for 1 or 3, a run punch for 5,
    // the stops and the changes of gait read them); off from a stand on
    // 28 and into the walk on 13 (right foot first) or 11 (left); the
    // stops end on 15 and 17, the changes into the run on 19 and 21 and
    // back to the walk on 23 and 25, each waiting in the mode of frame 0.
    // The run punch strikes on 201, ends its blow on 202 and runs on from
    // 203; the chest pounding ends on 33, the look on 35; a turn on the
    // spot turns on 56 and ends on 58 (waiting in 55 and 57), a turn in
    // the stride turns on 80 and walks on from 81; a dodge springs on 666
    // and ends on 668 (crouching in 665).
    {"OGRE",
     "depths",
     "OGRE",
     "LANDAI_MESSAGE_LIST",
     true,
     {{"STAND_MESSAGES", {}},
      {"STD2WLKR_MESSAGES", {28, 13}, nullptr, {12}},
      {"STD2WLKL_MESSAGES", {28, 11}, nullptr, {10}},
      {"WALK0_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"WALK1_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"WALK2_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"WALK3_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"RWLK2STD_MESSAGES", {15}, nullptr, {14}},
      {"LWLK2STD_MESSAGES", {17}, nullptr, {16}},
      {"LDWLK2RUN_MESSAGES", {19}, nullptr, {18}},
      {"RDWLK2RUN_MESSAGES", {21}, nullptr, {20}},
      {"RUN0_MESSAGES", {6, 7, 8}, nullptr, {5}},
      {"RUN1_MESSAGES", {6, 7, 8}, nullptr, {5}},
      {"RUN2_MESSAGES", {6, 7, 8}, nullptr, {5}},
      {"RUN3_MESSAGES", {6, 7, 8}, nullptr, {5}},
      {"FRUN2WLK_MESSAGES", {23}, nullptr, {22}},
      {"LRUN2WLK_MESSAGES", {25}, nullptr, {24}},
      {"RUN_PUNCH_MESSAGES", {201, 202, 203}, nullptr, {200}},
      {"POUND_CHEST_MESSAGES", {33}},
      {"LOOK_MESSAGES", {35}},
      {"TURN_LEFT_MESSAGES", {56, 57, 58}, nullptr, {55}},
      {"TURN_RIGHT_MESSAGES", {56, 57, 58}, nullptr, {55}},
      {"WALK_LEFT_MESSAGES", {81}, nullptr, {80}},
      {"WALK_RIGHT_MESSAGES", {81}, nullptr, {80}},
      {"SWALK_LEFT_MESSAGES", {81}, nullptr, {80}},
      {"SWALK_RIGHT_MESSAGES", {81}, nullptr, {80}},
      {"DODGE_LEFT", {666, 668}, nullptr, {665}},
      {"DODGE_RIGHT", {666, 668}, nullptr, {665}},
      {"SLEEP_MESSAGES", {}, nullptr, {60}},
      {"WAKE_UP_MESSAGES", {64}},
      {"DEATH_MESSAGES", {}},
      {"STOMP_MESSAGES", {71}, nullptr, {70}},
      {"PUNCHES", {51, 52, 53}, "ANIM_MESSAGES", {50}},
      {"STUNS", {44}, "ANIM_MESSAGES", {43}}}},
    // The chief's throws let go on 681 and end on 682 (winding up in
    // 680); its pound, turns, stun and stomp as the others'.
    {"OGRECHF",
     "depths",
     "OGRE",
     "LANDAI_MESSAGE_LIST",
     true,
     {{"STAND_MESSAGES", {}},
      {"WALK0_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"WALK1_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"WALK2_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"WALK3_MESSAGES", {2, 3, 4}, nullptr, {1}},
      {"TURN_LEFT_MESSAGES", {56, 57, 58}, nullptr, {55}},
      {"TURN_RIGHT_MESSAGES", {56, 57, 58}, nullptr, {55}},
      {"POUND_MESSAGES", {5001, 5002}},
      {"THROW0_MESSAGES", {681, 682}, nullptr, {680}},
      {"THROW1_MESSAGES", {681, 682}, nullptr, {680}},
      {"THROW2_MESSAGES", {681, 682}, nullptr, {680}},
      {"DEATH_MESSAGES", {}},
      {"STOMP_MESSAGES", {71}, nullptr, {70}},
      {"STUNS", {44}, "ANIM_MESSAGES", {43}}}},
};

// The cobra's modes are checked on its default animations (below).
const char* const creatures_checked_apart[] = {"COBRA"};

class creature_modes : public content_test {
protected:
    // The modes that one animation entry sets, each checked to lie on a
    // frame the animation reaches (see the top of the file).
    static void add_modes(oat_scope* entry, std::set<int>& modes, const creature_contract* creature = nullptr,
                          const mode_contract* list = nullptr)
    {
        const char* anim = oat_get_string(entry, "ANIM", nullptr);
        ASSERT_NE(anim, nullptr);
        int last = -1;
        ASSERT_NE(anim_get(&last, anim), nullptr) << anim;
        const char* text = oat_get_string(entry, "SET_MODE", "");
        std::string cleaned = text;
        for (char& c : cleaned)
            if (c == '(' || c == ')')
                c = ' ';
        std::istringstream words(cleaned);
        float frame = 0;
        int mode = 0;
        while (words >> frame >> mode) {
            if (creature && creature->land)
                EXPECT_TRUE(frame > 0 || list->loop_modes.count(mode) == 1)
                    << anim << ": mode " << mode << " on frame 0 comes only as the animation starts again";
            else
                EXPECT_GT(frame, 0) << anim << ": mode " << mode << " on the first frame is never passed";
            EXPECT_LT(frame, static_cast<float>(last))
                << anim << ": mode " << mode << " beyond the last frame";
            modes.insert(mode);
        }
    }

    // The modes the animations of a list of BODY_ANIM messages set.
    static void add_modes_of(oat_list* messages, std::set<int>& modes, const creature_contract& creature,
                             const mode_contract& list)
    {
        EXPECT_FALSE(messages->entries.empty());
        for (const oat_list_entry& m : messages->entries) {
            oat_list* animations = oat_get_list(oat_value_record(m.value), "ANIMATION_LIST");
            EXPECT_FALSE(animations->entries.empty());
            for (const oat_list_entry& a : animations->entries)
                add_modes(oat_value_record(a.value), modes, &creature, &list);
        }
    }

    // The modes of one contract's list; a list of records gives each
    // record's own modes, which must all be there.
    static void check_list(oat_scope* record, const creature_contract& creature, const mode_contract& list)
    {
        ASSERT_NE(oat_find(record, list.list), nullptr) << "the list is missing";
        oat_list* messages = oat_get_list(record, list.list);
        std::vector<oat_list*> message_lists;
        if (list.messages_of_each) {
            EXPECT_FALSE(messages->entries.empty());
            for (const oat_list_entry& e : messages->entries)
                message_lists.push_back(oat_get_list(oat_value_record(e.value), list.messages_of_each));
        } else {
            message_lists.push_back(messages);
        }
        for (oat_list* each : message_lists) {
            std::set<int> modes;
            add_modes_of(each, modes, creature, list);
            for (int wanted : list.modes)
                EXPECT_EQ(modes.count(wanted), 1u) << "no animation sets mode " << wanted;
        }
    }
};

TEST_F(creature_modes, message_lists_set_every_mode_their_controller_waits_for)
{
    for (const creature_contract& c : creatures) {
        SCOPED_TRACE(c.file);
        open_level_archive(c.level);
        model_instance* instance = nullptr;
        expect_loads(c.model, [&] { instance = model_get_instance(c.model, 0.05f); });
        ASSERT_NE(instance, nullptr);
        oat_scope scope;
        oat_init(&scope);
        expect_loads(c.file, [&] {
            oat_load(&scope, c.file);
            oat_scope* record = oat_need_record(&scope, c.record);
            for (const mode_contract& list : c.lists) {
                SCOPED_TRACE(list.list);
                check_list(record, c, list);
            }
        });
        oat_free(&scope);
        model_instance_free(instance);
    }
}

// Every attribute file of the demo worlds whose animations set modes is
// one of the creatures above.
TEST_F(creature_modes, every_creature_that_sets_modes_is_checked)
{
    std::set<std::string> checked(std::begin(creatures_checked_apart), std::end(creatures_checked_apart));
    for (const creature_contract& c : creatures)
        checked.insert(c.file);
    const std::vector<std::filesystem::path> found = attribute_files_holding({"SET_MODE"});
    for (const std::filesystem::path& file : found)
        EXPECT_EQ(checked.count(file.stem().string()), 1u) << file << " sets modes unchecked";
    EXPECT_GE(found.size(), 4u);
}

// The cobra sends no messages: its own default animations strike, and a
// strike's key frame sets mode 3, when it hurts a hero within reach.
TEST_F(creature_modes, the_cobras_default_animations_strike)
{
    open_level_archive("spire");
    model_instance* instance = nullptr;
    expect_loads("COBRA", [&] { instance = model_get_instance("COBRA", 0.05f); });
    ASSERT_NE(instance, nullptr);
    oat_scope scope;
    oat_init(&scope);
    expect_loads("COBRA.OAT", [&] {
        oat_load(&scope, "COBRA");
        oat_list* defaults = oat_get_list(&scope, "DEFAULT_ANIMATION_LIST");
        ASSERT_GE(defaults->entries.size(), 2u);
        std::set<int> modes;
        for (const oat_list_entry& e : defaults->entries) {
            oat_scope* entry = oat_value_record(e.value);
            // Each default ends, so that the next is drawn among them.
            EXPECT_STREQ(oat_get_string(entry, "PLAY_TYPE", ""), "TIMES");
            add_modes(entry, modes);
        }
        EXPECT_EQ(modes, std::set<int>{3});
    });
    oat_free(&scope);
    model_instance_free(instance);
}

}  // namespace
