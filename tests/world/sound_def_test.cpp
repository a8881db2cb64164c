// Sound definitions read from attributes and the start of sound lists.
#include <gtest/gtest.h>

#include "core/oat.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_sound_output/fake_sound_output.h"
#include "tests/world/world_fixture.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_output.h"

namespace {

// Adds the fake sound output to the world set-up, so that starts and stops are recorded in lists.
// The output is started after the world is ready and stopped before the world is torn down.
class sound_def : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        fake_sound_output_start();
    }
    void TearDown() override
    {
        fake_sound_output_stop();
        world_test::TearDown();
    }
    // Returns the slot index in the sound table, or -1 when no sound was made. The scope is gone
    // before the caller looks, so what the tests check is held by the slot itself.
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
    // LOOP FALSE clears bit 0x04: 0x2D becomes 0x29. In the third row two TRUE keys add 0x02 and
    // 0x10 to 0x01, giving 0x13. Bits whose key is absent keep their default.
    const flag_case cases[] = {
        {"SOUND DRIP.WAV", 0x2D, 0x2D},
        {"SOUND DRIP.WAV\nLOOP FALSE", 0x2D, 0x29},
        {"SOUND DRIP.WAV\nSOUND_NON_SOURCED TRUE\nSOUND_TRIGGER TRUE", 0x01, 0x13},
        {"SOUND DRIP.WAV\nSOUND_OVERRIDE TRUE\nSOUND_AUTODISABLE TRUE", 0, 0x280},
    };
    const audio_manager& sounds = audio_manager_get();
    for (const flag_case& c : cases) {
        // Starting the fake again empties the sound table, so each case gets slot 0.
        fake_sound_output_start();
        EXPECT_EQ(from(c.text, c.defaults), 0) << c.text;
        ASSERT_EQ(sounds.used, 1);
        EXPECT_EQ(sounds.sound_table[0].flags, c.flags) << c.text;
    }
    // This is the slot of the last case. None of the texts gives a volume, delay or falloff, so
    // these are the defaults.
    const sound_slot& d = sounds.sound_table[0];
    EXPECT_STREQ(d.file_name, "DRIP.WAV");
    EXPECT_FLOAT_EQ(d.volume, 1.0f);
    EXPECT_FLOAT_EQ(d.start_delay, 0.001f);
    EXPECT_FLOAT_EQ(d.falloff_sq, 10.0f * 10.0f);  // the table keeps the radius squared
}

TEST_F(sound_def, no_sound_when_off_or_null)
{
    EXPECT_EQ(from("LOOP TRUE", 0), -1);
    EXPECT_EQ(from("SOUND NULL", 0), -1);
    // With sound switched off even a good name gives -1. None of the three attempts may use up a
    // slot.
    audio_manager_get().sound_enabled = 0;
    EXPECT_EQ(from("SOUND DRIP.WAV", 0), -1);
    EXPECT_EQ(audio_manager_get().used, 0);
}

// A sound not found is named by the attribute line that names it: it is
// loaded when its object is made, long after its file was read.
TEST_F(sound_def, a_sound_not_found_names_its_line)
{
    oat_scope* scope = nullptr;
    {
        // The position lasts just for this block. By the time the sound is loaded it is gone, so
        // the line in the message must have been kept with the attribute.
        const oat_position read_at("GEMQ.OAT", 12);
        scope = scope_from_text("SOUND NOSUCH.WAV");
    }
    // A null from the load hook stands for a file that can't be found.
    sound_output_hooks.load = [](const char*) -> void* { return nullptr; };
    EXPECT_FATAL(sound_from_attributes(scope, "SOUND", 0),
                 "File 'NOSUCH.WAV' not found\nfile GEMQ.OAT line 12");
    scope_delete(scope);
}

TEST_F(sound_def, busy_sounds_of_a_list_are_skipped_when_asked)
{
    // Fills slots 0 to 5, so that the indices 3 and 5 in the list below exist.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(from("SOUND DRIP.WAV", SOUND_NON_POSITIONAL), i);
    audio_manager& sounds = audio_manager_get();
    std::vector<int>& started = fake_sound_output.started;
    // An entry of -1 is a sound that was not made, and the list passes over it.
    int indices[] = {3, -1, 5};
    sound_list list{3, indices};
    sound_list_start(&list, 1);
    EXPECT_EQ(started, (std::vector<int>{3, 5}));
    sounds_stop_all();  // their next starts are heard
    started.clear();
    // A waiting sound counts as busy just as a playing one does. With the second argument 1
    // neither starts; with 0 both do.
    sounds.sound_table[3].play_state = sounds.sound_table[5].play_state = SOUND_WAITING;
    sound_list_start(&list, 1);
    EXPECT_TRUE(started.empty());
    sound_list_start(&list, 0);
    EXPECT_EQ(started.size(), 2u);
}

}  // namespace
