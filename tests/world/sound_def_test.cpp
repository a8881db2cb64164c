// Sound definitions read from attributes and the start of sound lists.
#include <gtest/gtest.h>

#include "shell/audio.h"
#include "tests/world/world_fixture.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_hooks.h"

namespace {

struct registered {
    int enabled = 1;
    std::vector<sound_slot> descs;
    std::vector<int> delayed;
    int state = SOUND_IDLE;
} heard;

class sound_def : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        heard = {};
        world_sound_hooks = {};
        world_sound_hooks.enabled = [] { return heard.enabled; };
        world_sound_hooks.register_desc = [](const sound_slot* d) {
            heard.descs.push_back(*d);
            return static_cast<int>(heard.descs.size()) - 1;
        };
        world_sound_hooks.play_delayed = [](int i, float) { heard.delayed.push_back(i); };
        world_sound_hooks.play_state = [](int) { return heard.state; };
    }
    void TearDown() override
    {
        world_sound_hooks = {};
        world_test::TearDown();
    }
    int from(const std::string& text, int flags)
    {
        oat_scope* scope = scope_from_text(text);
        int index = sound_from_attributes(scope, "SOUND", flags);
        scope_delete(scope);
        return index;
    }
};

TEST_F(sound_def, present_flag_keys_replace_the_default_bits)
{
    struct flag_case {
        const char* text;
        int defaults;
        int flags;
    };
    const flag_case cases[] = {
        {"SOUND DRIP.WAV", 0x2D, 0x2D},
        {"SOUND DRIP.WAV\nLOOP FALSE", 0x2D, 0x29},
        {"SOUND DRIP.WAV\nSOUND_NON_SOURCED TRUE\nSOUND_TRIGGER TRUE", 0x01, 0x13},
        {"SOUND DRIP.WAV\nSOUND_OVERRIDE TRUE\nSOUND_AUTODISABLE TRUE", 0, 0x280},
    };
    for (const flag_case& c : cases) {
        heard.descs.clear();
        EXPECT_EQ(from(c.text, c.defaults), 0) << c.text;
        ASSERT_EQ(heard.descs.size(), 1u);
        EXPECT_EQ(heard.descs[0].flags, c.flags) << c.text;
    }
    const sound_slot& d = heard.descs[0];
    EXPECT_STREQ(d.file_name, "DRIP.WAV");
    EXPECT_FLOAT_EQ(d.volume, 1.0f);
    EXPECT_FLOAT_EQ(d.start_delay, 0.001f);
    EXPECT_FLOAT_EQ(d.falloff_sq, 10.0f);
}

TEST_F(sound_def, no_sound_when_off_or_null)
{
    EXPECT_EQ(from("LOOP TRUE", 0), -1);
    EXPECT_EQ(from("SOUND NULL", 0), -1);
    heard.enabled = 0;
    EXPECT_EQ(from("SOUND DRIP.WAV", 0), -1);
    EXPECT_TRUE(heard.descs.empty());
}

TEST_F(sound_def, busy_sounds_of_a_list_are_skipped_when_asked)
{
    int indices[] = {3, -1, 5};
    sound_list list{3, indices};
    sound_list_start(&list, 1);
    EXPECT_EQ(heard.delayed, (std::vector<int>{3, 5}));
    heard.delayed.clear();
    heard.state = SOUND_WAITING;
    sound_list_start(&list, 1);
    EXPECT_TRUE(heard.delayed.empty());
    sound_list_start(&list, 0);
    EXPECT_EQ(heard.delayed.size(), 2u);
}

}  // namespace
