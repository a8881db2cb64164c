// The creatures' animations set the modes their controllers wait for: a
// message list that starts a behaviour plays animations whose SET_MODE
// key frames give every mode the controller reacts to in that behaviour,
// at frames the animation reaches. A missing mode or a key frame past the
// animation's end leaves the creature waiting for ever.
#include <map>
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
};

struct creature_contract {
    const char* file;  // attribute file
    const char* model;
    const char* record;  // the record of the message lists, or null: the file itself
    std::vector<mode_contract> lists;
};

const creature_contract creatures[] = {
    {"RAT",
     "RAT",
     "RAT_MESSAGE_LIST",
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
     "BAT2",
     "BAT_MESSAGE_LIST",
     {{"LURK_MESSAGES", {1}},
      {"ATTACK_MESSAGES", {1}},
      {"RETREAT_MESSAGES", {1}},
      {"BITE_MESSAGES", {1}},
      {"HIT0_MESSAGES", {1}},
      {"HIT1_MESSAGES", {1}}}},
};

class creature_modes : public content_test {
protected:
    // The modes that one animation entry sets, each checked to lie on a
    // frame the animation reaches.
    static void add_modes(oat_scope* entry, std::set<int>& modes)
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
            EXPECT_GT(frame, 0) << anim << ": mode " << mode << " on the first frame is never passed";
            EXPECT_LT(frame, static_cast<float>(last))
                << anim << ": mode " << mode << " beyond the last frame";
            modes.insert(mode);
        }
    }

    // The modes the animations of a list of BODY_ANIM messages set.
    static std::set<int> modes_of(oat_list* messages)
    {
        std::set<int> modes;
        for (const oat_list_entry& m : messages->entries) {
            oat_list* animations = oat_get_list(oat_value_record(m.value), "ANIMATION_LIST");
            EXPECT_FALSE(animations->entries.empty());
            for (const oat_list_entry& a : animations->entries)
                add_modes(oat_value_record(a.value), modes);
        }
        return modes;
    }
};

TEST_F(creature_modes, message_lists_set_every_mode_their_controller_waits_for)
{
    for (const creature_contract& c : creatures) {
        SCOPED_TRACE(c.file);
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
                ASSERT_NE(oat_find(record, list.list), nullptr) << "the list is missing";
                const std::set<int> modes = modes_of(oat_get_list(record, list.list));
                for (int wanted : list.modes)
                    EXPECT_EQ(modes.count(wanted), 1u) << "no animation sets mode " << wanted;
            }
        });
        oat_free(&scope);
        model_instance_free(instance);
    }
}

// The cobra sends no messages: its own default animations strike, and a
// strike's key frame sets mode 3, when it hurts a hero within reach.
TEST_F(creature_modes, the_cobras_default_animations_strike)
{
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
