// The inventory: item ids, filing, merging, the 11th kind, counts,
// consumption, the pickup's effects and the inventory movies.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/inventory.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/render/lights.h"
#include "graphics/render/render_state.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/classes/pickup.h"

namespace {

// Item definitions as the pickup set-up makes them.
class inventory : public actors_test {
protected:
    // Builds a definition owned by the fixture. Without a merge name the merge id is 0, which
    // stands for no merging. The name is copied unchecked, so it must fit the name field.
    pickup_def* item(const char* name, const char* merge = "", bool incremental = false)
    {
        auto* d = new pickup_def{};
        std::strcpy(d->name, name);
        d->id = item_name_hash(name);
        d->merge_id = merge[0] ? item_name_hash(merge) : 0;
        d->incremental_icon = incremental;
        d->icon = &icons_[0];
        d->sound = -1;
        made_.push_back(d);
        return d;
    }

    void SetUp() override
    {
        actors_test::SetUp();
        // Links the three icons into a ring, 0 to 1 to 2 and back to 0, so that following next
        // never meets a null.
        for (int i = 0; i < 3; ++i)
            icons_[i].next = &icons_[(i + 1) % 3];
    }

    // The slots keep plain pointers to the definitions, so these must live until the test body is
    // over.
    void TearDown() override
    {
        for (pickup_def* d : made_)
            delete d;
        actors_test::TearDown();
    }

    // Returns -1 when no slot holds the kind, which sets it apart from 0, a slot that was emptied
    // but still keeps its kind.
    int slot_count(const char* name)
    {
        for (const inventory_slot& s : actors_state.inventory_slots)
            if (s.item && s.item->id == item_name_hash(name))
                return s.count;
        return -1;
    }

    bitmap_list icons_[3]{};
    std::vector<pickup_def*> made_;
};

TEST(item_name_hash, sums_letters_by_position_without_regard_to_case)
{
    EXPECT_EQ(item_name_hash("abc"), 152);
    EXPECT_EQ(item_name_hash("ABC"), 152);
    EXPECT_EQ(item_name_hash("Key"), item_name_hash("KEY"));
    // The empty name gives 0, the same value that item() stores for no merging.
    EXPECT_EQ(item_name_hash(""), 0);
    // Only the first 127 characters count.
    const std::string long_name(200, 'A');
    EXPECT_EQ(item_name_hash(long_name.c_str()), item_name_hash(long_name.substr(0, 127).c_str()));
}

TEST_F(inventory, the_same_kind_counts_up_and_an_eleventh_kind_is_not_filed)
{
    // Ten different kinds take all the slots. The second ITEM3 still counts, because it goes to
    // the slot its kind already has and needs no free one.
    for (int i = 0; i < 10; ++i)
        inventory_pickup(item(("ITEM" + std::to_string(i)).c_str()));
    inventory_pickup(item("ITEM3"));
    EXPECT_EQ(slot_count("ITEM3"), 2);
    EXPECT_EQ(actors_state.inventory_panel_timer, 5.0f);
    target_object* owner = make_target({1, 1, 1});
    // Enabled beforehand, so that the check below sees the pickup itself switch it off.
    owner->base.enabled = 1;
    pickup_def* extra = item("EXTRA");
    extra->owner = &owner->base;
    inventory_pickup(extra);
    EXPECT_EQ(slot_count("EXTRA"), -1);
    EXPECT_EQ(owner->base.enabled, 0);  // still taken out of play
    EXPECT_EQ(inventory_has_item(item_name_hash("ITEM3"), 2), 1);
    EXPECT_EQ(inventory_has_item(item_name_hash("ITEM3"), 3), 0);
    // A kind that was never filed fails even when asked for a count of 0, unlike one that was held
    // and used up.
    EXPECT_EQ(inventory_has_item(item_name_hash("EXTRA"), 0), 0);
}

// The GEM names JEWELS as the kind it merges into. Picking up JEWELS afterwards turns the GEM slot
// into a JEWELS slot and keeps its count: 1 + 1 = 2, with no GEM slot left.
TEST_F(inventory, a_kind_replaces_the_kind_it_merges_into)
{
    pickup_def* gem = item("GEM", "JEWELS");
    inventory_pickup(gem);
    pickup_def* jewels = item("JEWELS");
    inventory_pickup(jewels);
    EXPECT_EQ(slot_count("JEWELS"), 2);
    EXPECT_EQ(slot_count("GEM"), -1);
}

TEST_F(inventory, incremental_icons_advance_with_every_item)
{
    // The same definition is picked up each time, since the icon advances in the definition
    // itself. The first pickup files it with its icon unchanged; each later one moves it one step
    // along the ring.
    pickup_def* coins = item("COINS", "", true);
    inventory_pickup(coins);
    EXPECT_EQ(coins->icon, &icons_[0]);
    inventory_pickup(coins);
    EXPECT_EQ(coins->icon, &icons_[1]);
    inventory_pickup(coins);
    EXPECT_EQ(coins->icon, &icons_[2]);
}

TEST_F(inventory, consuming_takes_one_and_an_emptied_slot_keeps_its_kind)
{
    pickup_def* key = item("KEY");
    inventory_pickup(key);
    const int id = item_name_hash("KEY");
    inventory_consume(id);
    EXPECT_EQ(slot_count("KEY"), 0);
    EXPECT_EQ(inventory_has_item(id, 0), 1);  // once held
    EXPECT_EQ(inventory_has_item(id, 1), 0);
    inventory_consume(id);  // none left: nothing changes
    EXPECT_EQ(slot_count("KEY"), 0);
    // A kind that has no slot can be consumed without effect.
    inventory_consume(item_name_hash("NOTHING"));
    inventory_pickup(key);
    EXPECT_EQ(slot_count("KEY"), 1);  // the same slot again
    EXPECT_EQ(actors_state.inventory_slots[0].item, key);
}

TEST_F(inventory, an_item_without_icon_is_taken_but_not_filed)
{
    pickup_def* note = item("NOTE");
    // The icon decides whether an item gets a slot, as the panel has nothing to draw without one.
    note->icon = nullptr;
    inventory_pickup(note);
    EXPECT_EQ(slot_count("NOTE"), -1);
}

TEST_F(inventory, the_torch_lights_the_default_light_and_the_first_held_object_is_enabled)
{
    light_node light{};
    light.type = 3;
    // Any value other than 100 would do here; it lets the test see that the torch sets the
    // intensity.
    light.intensity = 57.7f;
    light_node* saved = render.default_light;
    render.default_light = &light;
    target_object* first = make_target({1, 1, 1});
    target_object* second = make_target({2, 1, 1});
    first->base.enabled = second->base.enabled = 0;
    pickup_def* torch = item("TORCH");
    // Without an icon the torch gets no slot, which shows that its effects on the light and the
    // held object do not depend on being filed.
    torch->icon = nullptr;
    torch->held_object = &first->base;
    inventory_pickup(torch);
    EXPECT_EQ(light.type, LIGHT_POINT);
    EXPECT_EQ(light.intensity, 100.0f);
    EXPECT_EQ(first->base.enabled, 1);
    pickup_def* lamp = item("LAMP");
    lamp->held_object = &second->base;
    inventory_pickup(lamp);
    EXPECT_EQ(second->base.enabled, 0);  // only the first in a level
    // The light is a local variable, so the global pointer must be put back before it goes out of
    // scope.
    render.default_light = saved;
}

TEST_F(inventory, movies_play_when_the_count_reaches_theirs)
{
    // Declared before the action that precedes it in the list, because that one needs its address
    // as the next link.
    iac_action second{IAC_PLAYFLIC, 2, const_cast<char*>("TWO.FLM"), nullptr};
    iac_action first{IAC_PLAYFLIC, 1, const_cast<char*>("ONE.FLM"), &second};
    pickup_def* orb = item("ORB");
    orb->inventory_actions = &first;
    inventory_pickup(orb);
    inventory_pickup(orb);
    // The third pickup brings the count to 3, which no action names, so the list of movies must
    // still hold just two, each played once.
    inventory_pickup(orb);
    EXPECT_EQ(world_deps.cutscenes, (std::vector<std::string>{"ONE.FLM", "TWO.FLM"}));
}

}  // namespace
