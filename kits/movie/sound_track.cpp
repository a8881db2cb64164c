// Movie sound tracks through the sound kit's movie voice.
#include "kits/movie/sound_track.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t TRACK_VOLUME_MAX = 32767;
constexpr int32_t TRACK_PAN_CENTRE = 0x8000;
// A track further than this from its frame's time is moved there; less
// is the ordinary lag of the sound output's buffers.
constexpr int32_t TRACK_MIN_DRIFT_MS = 100;

// The file the descriptor reads, "" when it is no file of a folder.
std::string descriptor_path(int descriptor)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[4096];
    // readlink does not end the string with a zero, so the returned length sets its end.
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    // Pipes and sockets have link texts that do not begin with a slash, so they give no path.
    if (length <= 0 || target[0] != '/')
        return {};
    return std::string(target, size_t(length));
}

}  // namespace

std::string movie_sound_track_path(int movie_descriptor)
{
    const std::string movie = descriptor_path(movie_descriptor);
    const size_t slash = movie.rfind('/');
    if (movie.empty() || slash == std::string::npos)
        return {};
    const std::string folder = movie.substr(0, slash + 1);
    std::string name = movie.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Replaces the last extension or adds one when there is none: INTRO.FLC becomes INTRO.WAV,
    // which also matches a file called intro.wav.
    if (dot != std::string::npos)
        name.resize(dot);
    name += ".WAV";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            // A match in other letter case is kept while the search goes on, so a later match
            // replaces it and an exact one ends the search.
            found = folder + entry->d_name;
            if (name == entry->d_name)
                break;  // the exact name wins
        }
    }
    ::closedir(dir);
    return found;
}

void movie_sound_open(movie_sound& sound, HDIGDRIVER driver, int movie_descriptor)
{
    if (!driver)
        return;
    const std::string path = movie_sound_track_path(movie_descriptor);
    if (path.empty())
        return;
    const int32_t size = AIL_file_size(path.c_str());
    // Checked before reading, so an oversized file takes no memory; the -1 of an unreadable file
    // is caught here too.
    if (size <= 0 || size > SMACK_MAX_SOUND_BYTES) {
        std::printf("movie: sound track %s is empty or larger than 64 MB\n", path.c_str());
        return;
    }
    sound.image = AIL_file_read(path.c_str(), nullptr);
    // The voice is null when another movie holds it. That case, like a refused track, ends in
    // movie_sound_close below, which frees the image and leaves `sound` empty.
    sound.voice = sound.image ? AIL_allocate_movie_sample_handle(driver) : nullptr;
    if (sound.voice) {
        AIL_init_sample(sound.voice);
        if (AIL_set_sample_file(sound.voice, sound.image, 0)) {
            // AIL_init_sample sets full volume, so the silence has to be set after it.
            AIL_set_sample_volume(sound.voice, 0);
            return;
        }
        std::printf("movie: sound track %s refused: %s\n", path.c_str(), AIL_last_error());
    }
    movie_sound_close(sound);
}

void movie_sound_follow(movie_sound& sound, uint32_t frame, uint32_t frame_ms)
{
    if (!sound.voice)
        return;
    if (frame == 0) {
        AIL_start_sample(sound.voice);
        return;
    }
    // A track that has ended stays silent until the movie starts over.
    if (AIL_sample_status(sound.voice) != AIL_STATUS_PLAYING)
        return;
    // Multiplied in 64 bits and capped, because the sound kit takes positions as 32-bit
    // milliseconds.
    const int64_t due = std::min<int64_t>(int64_t(frame) * frame_ms, INT32_MAX);
    int32_t total = 0, now = 0;
    AIL_sample_ms_position(sound.voice, &total, &now);
    // Two frames or 100 ms, whichever is longer: frames of 40 ms allow 100, frames of 71 ms allow
    // 142. Smaller differences are left alone.
    const int64_t drift_allowed = std::max<int64_t>(2 * int64_t(frame_ms), TRACK_MIN_DRIFT_MS);
    if (std::llabs(now - due) > drift_allowed)
        AIL_set_sample_ms_position(sound.voice, int32_t(due));
}

void movie_sound_volume_pan(movie_sound& sound, int32_t volume, int32_t pan)
{
    if (!sound.voice)
        return;
    // Scales 0..32767 to 0..127, rounding down: 16384 gives 63.
    AIL_set_sample_volume(sound.voice, std::clamp(volume, 0, TRACK_VOLUME_MAX) * 127 / TRACK_VOLUME_MAX);
    // The centre 0x8000 gives 64; full right, 0x10000, gives 128 and is capped to 127.
    AIL_set_sample_pan(sound.voice, std::min(std::max(pan, 0) * 64 / TRACK_PAN_CENTRE, 127));
}

void movie_sound_close(movie_sound& sound)
{
    // The voice plays straight from the image, so it is ended and released before the memory goes.
    // Clearing the record makes a second call harmless.
    if (sound.voice) {
        AIL_end_sample(sound.voice);
        AIL_release_sample_handle(sound.voice);
    }
    AIL_mem_free_lock(sound.image);
    sound = movie_sound{};
}
