// Models, animations and HUD bitmaps of the demo world through the
// game's readers.
#include <cstring>
#include <set>
#include <vector>

#include "core/memory.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "graphics/models/model.h"
#include "graphics/textures/textures.h"
#include "tests/content/content_fixture.h"

namespace {

// Adds the level001 palette and a list of loaded bitmaps to the content fixture, so tests can load
// art without freeing it themselves.
class art_test : public content_test {
protected:
    void SetUp() override
    {
        content_test::SetUp();
        // Must come before the palette is put in force below, which takes its colours from what
        // this read leaves in textures.
        expect_loads("the level's palette and textures", [] { textures_read("level001"); });
        // The level palette in force, so that a bitmap drawn in it loads
        // unchanged.
        use_palette_bgr(textures.palette);
    }

    // The fixture keeps ownership of the result, so callers must not free it. A failed load
    // returns null and is not recorded.
    bitmap* load(const char* name)
    {
        bitmap* b = nullptr;
        expect_loads(name, [&] { b = load_bitmap(name, 1, 0, 0, 0); });
        if (b)
            bitmaps_.push_back(b);
        return b;
    }

    void TearDown() override
    {
        // Bitmaps go before the base class tears down what they were loaded under.
        for (bitmap* b : bitmaps_)
            free_bitmap(b);
        content_test::TearDown();
    }

    // Kept in load order; the glyph test relies on element 0 being the first sheet it loaded.
    std::vector<bitmap*> bitmaps_;
};

// The pixels of one glyph cell as a string, for comparing glyphs.
std::string cell(const bitmap* b, int x0, int w, int h)
{
    // Rows are joined without separators, so an 8 by 8 cell gives 64 characters. Any nonzero pixel
    // counts as ink, whatever its colour. Nothing is bounds-checked: x0 + w and h must lie within
    // the bitmap.
    std::string s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s += b->pixels[y * b->width + x0 + x] ? '#' : '.';
    return s;
}

TEST_F(art_test, models_load_with_their_parts_and_bones)
{
    const struct {
        const char* name;
        model_type type;
        int parts;
        const char* level;  // whose archive holds it
    } cases[] = {
        {"CRATE", model_type::rigid, 1, "world0"},     {"LIFT", model_type::rigid, 3, "world0"},
        {"CRITTER", model_type::skinned, 4, "world0"}, {"BRUTE", model_type::skinned, 6, "depths"},
        {"RAT", model_type::skinned, 5, "depths"},     {"COBRA", model_type::skinned, 4, "spire"},
        {"BAT2", model_type::skinned, 4, "spire"},     {"FISH", model_type::rigid, 3, "depths"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_level_archive(c.level);
        model_instance* instance = nullptr;
        expect_loads(c.name, [&] { instance = model_get_instance(c.name, 0.05f); });
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->mdl->type, c.type);
        // The expected number means parts for a rigid model but bones for a skinned one, so LIFT's
        // 3 counts parts and RAT's 5 counts bones.
        EXPECT_EQ(c.type == model_type::rigid ? instance->mdl->part_count : instance->mdl->bone_count(),
                  c.parts);
        model_instance_free(instance);
    }
}

TEST_F(art_test, creature_animations_have_a_track_per_bone_and_pose_the_model)
{
    const struct {
        const char* model;
        const char* level;  // whose archive holds it
        std::vector<const char*> animations;
    } creatures[] = {
        {"CRITTER", "world0", {"CRITIDLE", "CRITWALK"}},
        {"BRUTE", "depths", {"BRUSTAND", "BRUWALK", "BRUPUNCH", "BRUSTUN", "BRUDIE", "BRUSLEEP", "BRUWAKE"}},
        {"RAT",
         "depths",
         {"RATWALK", "RATSNFL", "RATSNFR", "RATSNEND", "RATLEAP", "RATGLIDE", "RATLAND", "RATPAIN",
          "RATDIE"}},
        {"COBRA", "spire", {"COBSWAY", "COBSTRIK"}},
        {"BAT2", "spire", {"B2FLY", "B2ATTACK", "B2BITE", "B2HIT", "B2TUMBLE"}},
    };
    for (const auto& creature : creatures) {
        SCOPED_TRACE(creature.model);
        open_level_archive(creature.level);
        model_instance* instance = nullptr;
        expect_loads(creature.model, [&] { instance = model_get_instance(creature.model, 0.05f); });
        ASSERT_NE(instance, nullptr);
        for (const char* name : creature.animations) {
            SCOPED_TRACE(name);
            int last = -1;
            kip_anim* kip = nullptr;
            // The call also fills in the animation's last frame number, which sets the end of the
            // posing loop below.
            expect_loads(name, [&] { kip = anim_get(&last, name); });
            ASSERT_NE(kip, nullptr);
            // Tracks are matched against this model's bones, so the instance has to stay alive
            // until all its animations have been tried.
            EXPECT_EQ(kip->part_count, instance->mdl->bone_count());
            EXPECT_GT(last, 8);
            // A step of 2.5 also lands between whole frames, so blended poses are exercised: a
            // last frame of 9 gives 0, 2.5, 5 and 7.5. The poses themselves are not compared; the
            // calls only have to complete.
            for (float frame = 0; frame <= static_cast<float>(last); frame += 2.5f)
                anim_apply(instance, kip, frame);
        }
        model_instance_free(instance);
    }
}

TEST_F(art_test, hud_art_loads_in_the_level_palette)
{
    uint8_t* palette = nullptr;
    expect_loads("abc palette", [&] { palette = load_palette("abc"); });
    ASSERT_NE(palette, nullptr);
    // The loaded palette is a flat run of three bytes per entry, so entry 2 starts at byte 6. It
    // has to equal the level palette, or art drawn in it would not match the colours in force.
    for (int i = 0; i < PALETTE_ENTRIES; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(palette[i * 3 + c], textures.palette[i][c]) << "entry " << i;
    mem_free(palette);
    for (const char* name :
         {"backtile", "scorefr", "tframe", "healthfr", "lung0", "lung1", "lung2", "lung3", "check", "leftfr",
          "topfr", "cornfr", "meterfr", "health2", "energy", "pbar", "hat", "star"}) {
        const bitmap* b = load(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_GT(b->width, 0);
        EXPECT_GT(b->height, 0);
    }
}

TEST_F(art_test, glyph_sets_hold_every_glyph_the_text_routines_cut)
{
    // step is the distance between the left edges of neighbouring cells, which may exceed the
    // width w. first_code is the character code of cell 0; a value of 0 marks a set whose cells
    // are all checked.
    const struct {
        const char* name;
        int step, w, h, count, first_code;
    } sets[] = {
        {"abc", 9, 8, 8, 66, 32},
        {"abc24", 16, 16, 16, 66, 35},
        {"iconfnt2", 4, 4, 5, 11, 0},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.name);
        const bitmap* b = load(s.name);
        ASSERT_NE(b, nullptr);
        // The last cell starts at step * (count - 1), so abc needs 9 * 65 + 8 = 593 columns. These
        // checks are fatal because cell reads pixels without bounds checks.
        ASSERT_GE(b->width, s.step * (s.count - 1) + s.w);
        ASSERT_GE(b->height, s.h);
        // Letters and digits are drawn and no two of them look alike.
        std::set<std::string> seen;
        for (int k = 0; k < s.count; ++k) {
            // In abc, cell 33 is 32 + 33 = 65, the letter A; in abc24, which starts at 35, A is
            // cell 30. Punctuation is skipped, so it may be blank or repeat.
            const int code = s.first_code + k;
            const bool letter_or_digit =
                s.first_code == 0 ? true : (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
            if (!letter_or_digit)
                continue;
            const std::string glyph = cell(b, s.step * k, s.w, s.h);
            EXPECT_NE(glyph.find('#'), std::string::npos) << "empty glyph " << k;
            // insert reports false when the same pattern is already in the set, which is how a
            // repeated glyph shows up. The set is new for each sheet, so sheets are not compared
            // with one another.
            EXPECT_TRUE(seen.insert(glyph).second) << "glyph " << k << " repeats another";
        }
    }
    // The blank of the small set is empty.
    EXPECT_EQ(cell(bitmaps_[0], 0, 8, 8).find('#'), std::string::npos);
}

}  // namespace
