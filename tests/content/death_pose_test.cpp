// Each creature of the demo worlds that dies on its feet falls onto the
// floor it stands on: the lowest point of its model never sinks below the
// bottom of its collision sphere, which rests on the floor, during its
// death animation, and in the animation's last pose (the pose a locked
// animation holds) lies on it, not floating above it.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/oat.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "tests/content/content_fixture.h"

namespace {

struct dying_creature {
    const char* file;    // attribute file
    const char* level;   // whose archive holds it
    const char* record;  // the record of the controller's message lists
    const char* list;    // the list that plays the death
};

const dying_creature dying_creatures[] = {
    {"BRUTE", "depths", "LANDAI_MESSAGE_LIST", "DEATH_MESSAGES"},
    {"HOUND", "depths", "LANDAI_MESSAGE_LIST", "DEATH_MESSAGES"},
    {"OGRE", "depths", "LANDAI_MESSAGE_LIST", "DEATH_MESSAGES"},
    {"OGRECHF", "depths", "LANDAI_MESSAGE_LIST", "DEATH_MESSAGES"},
    {"RAT", "depths", "RAT_MESSAGE_LIST", "DIE_MESSAGES"},
    {"RAT", "grotto", "RAT_MESSAGE_LIST", "DIE_MESSAGES"},
};

// How far the lowest point may lie from the floor: a box's edge that
// touches it at a slant.
constexpr float FLOOR_TOLERANCE = 0.05f;

// The lowest height of a skinned model's vertices in its instance's pose.
float lowest_point(const model_instance* instance)
{
    const model* m = instance->mdl;
    part_matrix_array bones;
    bones.matrices.resize(m->bones.size());
    model_bone_matrices(&bones, m->root_bone, nullptr, 0, &mat34_identity, &instance->local, 0);
    float lowest = 1e30f;
    for (const model_bone& bone : m->bones)
        for (int k = 0; k < bone.own_vertex_count; ++k) {
            vec3 p;
            mat34_transform_point(p, bone.first_own_vertex[k].rest, bones[bone.index]);
            lowest = std::min(lowest, p.y);
        }
    return lowest;
}

class death_pose : public content_test {};

TEST_F(death_pose, every_death_ends_lying_on_the_floor)
{
    for (const dying_creature& c : dying_creatures) {
        SCOPED_TRACE(std::string(c.file) + " of " + c.level);
        open_level_archive(c.level);
        oat_scope scope;
        oat_init(&scope);
        expect_loads(c.file, [&] {
            oat_load(&scope, c.file);
            const char* model_name = oat_get_string(&scope, "BODY", nullptr);
            const float floor =
                -oat_need_real(&scope, "RADIUS") - oat_get_vector(&scope, "BODY_OFFSET", &vec3_zero)->y;
            const std::unique_ptr<model_instance, void (*)(model_instance*)> instance(
                model_get_instance(model_name, 0.05f), model_instance_free);
            ASSERT_EQ(instance->mdl->type, model_type::skinned);
            oat_list* messages = oat_get_list(oat_need_record(&scope, c.record), c.list);
            ASSERT_FALSE(messages->entries.empty());
            for (const oat_list_entry& m : messages->entries) {
                oat_list* animations = oat_get_list(oat_value_record(m.value), "ANIMATION_LIST");
                ASSERT_FALSE(animations->entries.empty());
                // The last animation of the list is the one its creature
                // is left in.
                const char* name =
                    oat_get_string(oat_value_record(animations->entries.back().value), "ANIM", nullptr);
                int last = -1;
                const kip_anim* kip = anim_get(&last, name);
                ASSERT_NE(kip, nullptr) << name;
                for (int frame = 0; frame < last; ++frame) {
                    anim_apply(instance.get(), kip, static_cast<float>(frame));
                    EXPECT_GE(lowest_point(instance.get()), floor - FLOOR_TOLERANCE)
                        << name << " sinks into the floor at frame " << frame;
                }
                anim_apply(instance.get(), kip, static_cast<float>(last));
                EXPECT_NEAR(lowest_point(instance.get()), floor, FLOOR_TOLERANCE)
                    << name << " ends with the model's lowest point " << lowest_point(instance.get()) - floor
                    << " above the floor";
            }
        });
        oat_free(&scope);
    }
}

// Every attribute file of the demo worlds that plays a death is one of
// the creatures above.
TEST_F(death_pose, every_creature_with_a_death_is_checked)
{
    std::set<std::string> checked;
    for (const dying_creature& c : dying_creatures)
        checked.insert(c.file);
    const std::vector<std::filesystem::path> found =
        attribute_files_holding({"DEATH_MESSAGES", "DIE_MESSAGES"});
    for (const std::filesystem::path& file : found)
        EXPECT_EQ(checked.count(file.stem().string()), 1u) << file << " dies unchecked";
    EXPECT_GE(found.size(), 5u);
}

}  // namespace
