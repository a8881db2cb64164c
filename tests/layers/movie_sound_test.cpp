// Movie sound: the movie kit plays the WAVE file beside a movie through the
// sound kit's movie voice, at the movie's volume and pan, in step with its
// frames, and stops it with the movie; without a driver, a track or the
// audio-track flag the movie is silent.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kits/movie/smack.h"
#include "tests/layers/sound_kit_fixture.h"
#include "tools/writers/flic_writer.h"

namespace {

constexpr int FRAME_MS = 50;
constexpr int FRAMES = 30;
constexpr int TRACK_VALUE = 8000;

class movie_sound_test : public sound_kit_test {
protected:
    void SetUp() override
    {
        sound_kit_test::SetUp();
        install();
        std::vector<flic_source_frame> frames(FRAMES);
        for (flic_source_frame& f : frames)
            f.pixels.assign(64, 1);
        flic_write_options options;
        options.frame_ms = FRAME_MS;
        const std::vector<uint8_t> movie = flic_encode(8, 8, frames, options);
        write_file("MOVIE.FLC", std::string(movie.begin(), movie.end()));
        // Two seconds of one steady value: longer than the movie.
        write_file("movie.wav", wav16(std::vector<int16_t>(44100, TRACK_VALUE)));
        SmackSoundUseMSS(dig_);
    }
    void TearDown() override
    {
        SmackSoundUseMSS(nullptr);
        sound_kit_test::TearDown();
    }
    // Opens MOVIE.FLC as the game does, audio tracks asked for or not.
    static smack_movie* open(uint32_t tracks = SMACK_ALL_TRACKS)
    {
        const int fd = ::open("MOVIE.FLC", O_RDONLY);
        smack_movie* movie =
            SmackOpen(fd, SMACK_FILE_HANDLE | SMACK_NEED_VOLUME | SMACK_NEED_PAN | tracks, -1);
        ::close(fd);
        return movie;
    }
    // The first left and right values of a short pull.
    static std::pair<int, int> heard()
    {
        const std::vector<int16_t> out = pull(64);
        return {out[0], out[1]};
    }
};

TEST_F(movie_sound_test, track_plays_at_the_movies_volume_and_pan)
{
    struct level_case {
        const char* name;
        int32_t volume, pan;
        int left, right;
    };
    const level_case cases[] = {
        {"full volume, centre", SMACK_VOLUME_MAX, SMACK_PAN_CENTRE, TRACK_VALUE, TRACK_VALUE},
        {"no volume (a playlist without VOLUME)", 0, SMACK_PAN_CENTRE, 0, 0},
        {"far left", SMACK_VOLUME_MAX, 0, TRACK_VALUE, 0},
        {"far right", SMACK_VOLUME_MAX, 2 * SMACK_PAN_CENTRE, 0, TRACK_VALUE},
    };
    for (const level_case& c : cases) {
        SCOPED_TRACE(c.name);
        smack_movie* movie = open();
        ASSERT_NE(movie, nullptr);
        SmackVolumePan(movie, SMACK_ALL_TRACKS, c.volume, c.pan);
        EXPECT_EQ(heard(), std::make_pair(0, 0)) << "nothing before the first frame";
        SmackDoFrame(movie);
        const auto [left, right] = heard();
        EXPECT_NEAR(left, c.left, 2);
        EXPECT_NEAR(right, c.right, 2);
        SmackClose(movie);
        EXPECT_EQ(heard(), std::make_pair(0, 0)) << "the track ends with the movie";
    }
}

TEST_F(movie_sound_test, silent_without_driver_track_or_audio_flag)
{
    struct silent_case {
        const char* name;
        bool driver, track;
        uint32_t tracks;
    };
    const silent_case cases[] = {
        {"no driver chosen", false, true, SMACK_ALL_TRACKS},
        {"no audio tracks asked for", true, true, 0},
        {"no track beside the movie", true, false, SMACK_ALL_TRACKS},
    };
    for (const silent_case& c : cases) {
        SCOPED_TRACE(c.name);
        SmackSoundUseMSS(c.driver ? dig_ : nullptr);
        if (!c.track)
            std::filesystem::remove("movie.wav");
        smack_movie* movie = open(c.tracks);
        ASSERT_NE(movie, nullptr);
        SmackVolumePan(movie, SMACK_ALL_TRACKS, SMACK_VOLUME_MAX, SMACK_PAN_CENTRE);
        SmackDoFrame(movie);
        EXPECT_EQ(heard(), std::make_pair(0, 0));
        SmackClose(movie);
    }
}

// A track that is no WAVE file is refused with a line in the log; the
// movie plays without it. A driver of an earlier start of the kit is not
// used.
TEST_F(movie_sound_test, refused_track_or_stale_driver_leaves_the_movie_silent)
{
    write_file("MOVIE.WAV", "not a wave file");
    std::filesystem::remove("movie.wav");
    testing::internal::CaptureStdout();
    smack_movie* movie = open();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_NE(movie, nullptr);
    EXPECT_NE(log.find("movie: sound track"), std::string::npos) << log;
    EXPECT_EQ(movie->sound.voice, nullptr);
    SmackClose(movie);

    write_file("MOVIE.WAV", wav16(std::vector<int16_t>(100, TRACK_VALUE)));
    AIL_shutdown();  // the driver chosen is gone with the kit's start
    movie = open();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->sound.voice, nullptr);
    SmackClose(movie);
}

TEST_F(movie_sound_test, track_follows_the_frames)
{
    smack_movie* movie = open();
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->sound.voice, nullptr);
    SmackVolumePan(movie, SMACK_ALL_TRACKS, SMACK_VOLUME_MAX, SMACK_PAN_CENTRE);
    int32_t total = 0, now = -1;
    auto position = [&] {
        AIL_sample_ms_position(movie->sound.voice, &total, &now);
        return now;
    };
    SmackDoFrame(movie);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(total, 2000);
    // The output keeps pace with the frames for a while: left alone.
    for (int f = 1; f <= 4; ++f) {
        SmackNextFrame(movie);
        pull(22050 * FRAME_MS / 1000);
        SmackDoFrame(movie);
    }
    EXPECT_NEAR(position(), 4 * FRAME_MS, 5);
    // The output stalls while ten frames show: the track is moved on to
    // the frames' time whenever it falls more than 0.1 s behind.
    for (int f = 5; f <= 14; ++f) {
        SmackNextFrame(movie);
        SmackDoFrame(movie);
    }
    EXPECT_NEAR(position(), 14 * FRAME_MS, 100);
    // The movie starts over after its last frame: so does the track.
    while (movie->frame_num != 0)
        SmackNextFrame(movie);
    SmackDoFrame(movie);
    EXPECT_EQ(position(), 0);
    SmackClose(movie);
}

// The game holds every sample handle; the movie's voice is its own, and
// free again once the movie is closed.
TEST_F(movie_sound_test, movie_voice_is_beside_the_sample_handles)
{
    EXPECT_EQ(AIL_allocate_sample_handle(dig_), nullptr);
    smack_movie* movie = open();
    ASSERT_NE(movie, nullptr);
    EXPECT_NE(movie->sound.voice, nullptr);
    EXPECT_EQ(AIL_allocate_movie_sample_handle(dig_), nullptr);
    SmackClose(movie);
    const HSAMPLE voice = AIL_allocate_movie_sample_handle(dig_);
    EXPECT_NE(voice, nullptr);
    AIL_release_sample_handle(voice);
}

}  // namespace
