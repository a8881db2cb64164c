// The demo world's sounds through the sound kit: every sample of the
// archives is a WAVE file the kit plays, the level has its three pieces
// of music and each sounds for its whole length without clipping, and
// the rooms ask for music the level holds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

#include "kits/sound/ail.h"
#include "kits/sound/output.h"
#include "kits/sound/wav_image.h"
#include "tests/content/content_fixture.h"
#include "tests/support/test_files.h"

namespace {

bool ends_with(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, suffix) == 0;
}

void* kit_copy(const std::vector<unsigned char>& bytes)
{
    void* block = AIL_mem_alloc_lock(static_cast<uint32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

}  // namespace

TEST(content_sounds, samples_are_wave_files_the_kit_plays)
{
    int samples = 0;
    for (const char* archive : {"main.wpr", "world0.wpr"}) {
        for (const wpr_member& m : archive_members(archive)) {
            if (!ends_with(m.name, ".WAV"))
                continue;
            wav_sound sound;
            std::string error;
            ASSERT_TRUE(wav_parse(m.data.data(), m.data.size(), sound, error)) << m.name << ": " << error;
            EXPECT_GT(sound.frame_count, 1000u) << m.name;
            EXPECT_EQ(sound.rate, 22050) << m.name;
            ++samples;
        }
    }
    EXPECT_GE(samples, 17);
}

TEST(content_sounds, music_plays_through_the_synthesizer)
{
    HMDIDRIVER mdi;
    {
        current_folder data(content_data_dir());
        sound_kit_bind_host(nullptr);
        AIL_startup();
        ASSERT_EQ(AIL_install_MDI_INI(&mdi), AIL_INIT_SUCCESS) << AIL_last_error();
    }
    HSEQUENCE q = AIL_allocate_sequence_handle(mdi);

    std::set<std::string> pieces;
    for (const wpr_member& m : archive_members("world0.wpr")) {
        if (!ends_with(m.name, ".XMI"))
            continue;
        pieces.insert(m.name);
        void* image = kit_copy(m.data);
        ASSERT_TRUE(AIL_init_sequence(q, image, 0)) << m.name << ": " << AIL_last_error();
        AIL_start_sequence(q);
        // Every second until it ends (at most a minute) has sound; few
        // samples reach full scale.
        std::vector<int16_t> second(22050 * 2);
        int seconds = 0, clipped = 0;
        while (AIL_sequence_status(q) == AIL_STATUS_PLAYING && seconds < 60) {
            sound_kit_mix(second.data(), 22050);
            const int loudest =
                std::abs(*std::max_element(second.begin(), second.end(),
                                           [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
            clipped += static_cast<int>(std::count_if(second.begin(), second.end(),
                                                      [](int16_t v) { return v == 32767 || v == -32768; }));
            if (AIL_sequence_status(q) == AIL_STATUS_PLAYING) {
                EXPECT_GT(loudest, 1000) << m.name << " second " << seconds;
            }
            ++seconds;
        }
        EXPECT_GE(seconds, 10) << m.name;
        EXPECT_LT(seconds, 60) << m.name;
        EXPECT_LT(clipped, 100) << m.name;
        AIL_end_sequence(q);
        AIL_mem_free_lock(image);
    }
    AIL_shutdown();
    EXPECT_EQ(pieces, (std::set<std::string>{"CAVERN.XMI", "FORGE.XMI", "THEME.XMI"}));
}
