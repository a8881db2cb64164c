// Sound through the headless host on its virtual clock, written to a WAV
// file: a sound started at a known moment is heard from that moment on,
// and nothing before it.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/host.h"
#include "kits/sound/output.h"
#include "tests/audio/audio_fixture.h"

namespace {

// The largest magnitude of the left channel over [from, to) seconds of a
// 16-bit stereo WAV file at 22,050 Hz.
int loudest(const std::vector<char>& wav, double from, double to)
{
    int peak = 0;
    for (std::size_t frame = static_cast<std::size_t>(from * 22050);
         frame < static_cast<std::size_t>(to * 22050); ++frame) {
        const std::size_t at = 44 + frame * 4;
        if (at + 1 >= wav.size())
            break;
        const int v =
            static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8);
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

}  // namespace

TEST_F(audio_test, headless_sound_lands_in_the_wav_file_at_its_time)
{
    audio_shutdown();
    host_headless_options options;
    options.virtual_clock = true;
    options.audio_wav_path = "first_seconds.wav";
    std::unique_ptr<host_backend> host = host_create_headless(options);
    sound_kit_bind_host(host.get());
    audio_init();

    const int hum = add("HUM.WAV", {0, 0, 0}, SOUND_NON_POSITIONAL);
    const int tune = add("TUNE1.XMI", {0, 0, 0}, SOUND_NON_POSITIONAL);
    // 50 frames a second for three seconds: the hum from 0.5 s, the tune
    // from 2.8 s (after the hum's two seconds have ended).
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 25)
            sound_play(hum);
        if (frame == 140)
            sound_play(tune);
        audio_update(0.02f);
        host->advance_ns(20'000'000);
        host->pump();
    }
    audio_shutdown();
    sound_kit_bind_host(nullptr);
    host.reset();

    std::ifstream file("first_seconds.wav", std::ios::binary);
    const std::vector<char> wav{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_GT(wav.size(), 44u + 3 * 22050 * 4 - 4096);
    EXPECT_EQ(loudest(wav, 0.0, 0.49), 0);
    EXPECT_EQ(loudest(wav, 0.52, 2.48), 8000);  // the hum at full volume
    EXPECT_EQ(loudest(wav, 2.52, 2.79), 0);
    EXPECT_GT(loudest(wav, 2.82, 3.0), 500);  // the tune's first note
    audio_init();
}
