// The movie kit's operations over FLIC files.
#include "kits/movie/smack.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "kits/movie/flic_decode.h"

namespace {

// Shared by every open movie. Both functions are null until smack_set_clock is called.
smack_clock movie_clock;
// The driver SmackSoundUseMSS chose last.
HDIGDRIVER movie_sound_driver = nullptr;

// Longest time one frame may stay: a larger speed is a damaged header.
constexpr uint32_t SMACK_MAX_SPEED_MS = 10000;

void movie_log(const char* what)
{
    std::printf("movie: %s\n", what);
    std::fflush(stdout);
}

// Reads from the descriptor's present position to the end, so the caller must have placed it at
// the movie's first byte. The size limit is tested before a block is added; exactly
// SMACK_MAX_FILE_BYTES is still accepted.
bool read_whole(int fd, std::vector<uint8_t>& out)
{
    uint8_t block[65536];
    for (;;) {
        ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (out.size() + size_t(got) > SMACK_MAX_FILE_BYTES)
            return false;
        out.insert(out.end(), block, block + got);
    }
}

uint32_t speed_in_ms(const flic_header& header)
{
    // FLI counts in 1/70 s and the result is rounded down: a speed of 5 gives 5000 / 70 = 71 ms.
    if (header.magic == FLIC_MAGIC_FLI)
        return uint32_t(uint64_t(header.speed) * 1000 / 70);
    return header.speed;
}

// Decodes every frame and the ring frame once, so that playing can never
// meet a damaged chunk.
std::string check_all_frames(const smack_movie& movie)
{
    // Starts black, as SmackDoFrame does at frame 0, and goes through the frames in order because
    // deltas build on each other. The movie's own picture and palette stay untouched.
    std::vector<uint8_t> picture(movie.picture.size());
    uint8_t palette[768];
    flic_frame_effect effect;
    for (uint32_t offset : movie.frame_offsets) {
        std::string fault = flic_decode_frame(movie.file.data(), movie.file.size(), offset, int(movie.width),
                                              int(movie.height), picture.data(), palette, effect);
        if (!fault.empty())
            return fault;
    }
    return {};
}

uint64_t now_or_zero() { return movie_clock.now_ns ? movie_clock.now_ns() : 0; }

}  // namespace

void smack_set_clock(const smack_clock& clock) { movie_clock = clock; }

int SmackSoundUseMSS(void* driver)
{
    movie_sound_driver = static_cast<HDIGDRIVER>(driver);
    return 1;
}

smack_movie* SmackOpen(intptr_t file_handle, uint32_t flags, int32_t)
{
    if (!(flags & SMACK_FILE_HANDLE)) {
        movie_log("only descriptors are opened");
        return nullptr;
    }
    auto movie = std::make_unique<smack_movie>();
    if (!read_whole(int(file_handle), movie->file)) {
        movie_log("cannot read the movie (or it is larger than 64 MB)");
        return nullptr;
    }
    flic_header header;
    // Each step below runs only while `fault` is empty, so the first reason found is the one
    // logged. An early return frees the movie through its unique_ptr.
    std::string fault = flic_read_header(movie->file.data(), movie->file.size(), header);
    if (fault.empty() && (header.width > SMACK_MAX_WIDTH || header.height > SMACK_MAX_HEIGHT))
        fault = "movie picture is larger than 1280x1024";
    if (fault.empty() && speed_in_ms(header) > SMACK_MAX_SPEED_MS)
        fault = "frame time is longer than 10 s";
    // Asks for one frame more than the header states, to find the ring frame. With 10 frames
    // stated, 11 chunks mean a ring, 10 mean none, and 9 are refused below.
    if (fault.empty())
        fault = flic_find_frames(movie->file.data(), movie->file.size(), header.first_frame,
                                 size_t(header.frames) + 1, movie->frame_offsets);
    if (fault.empty() && movie->frame_offsets.size() < header.frames)
        fault = "movie holds fewer frames than its header says";
    if (!fault.empty()) {
        movie_log(fault.c_str());
        return nullptr;
    }
    movie->width = header.width;
    movie->height = header.height;
    movie->frames = header.frames;
    movie->has_ring = movie->frame_offsets.size() > header.frames;
    movie->speed_ms = speed_in_ms(header);
    // Must be sized before check_all_frames, which takes its scratch size from it and the
    // dimensions from the fields set above.
    movie->picture.assign(size_t(movie->width) * movie->height, 0);
    fault = check_all_frames(*movie);
    if (!fault.empty()) {
        movie_log(fault.c_str());
        return nullptr;
    }
    // Any one of the track bits is enough. The sound is opened last, when the movie can no longer
    // be refused, so no failure path has to close it.
    if (flags & SMACK_ALL_TRACKS)
        movie_sound_open(movie->sound, movie_sound_driver, int(file_handle));
    return movie.release();
}

void SmackClose(smack_movie* movie)
{
    if (!movie)
        return;
    // movie_sound has no destructor, so `delete` alone would keep the driver's movie voice and the
    // track's memory.
    movie_sound_close(movie->sound);
    delete movie;
}

void SmackToBuffer(smack_movie* movie, uint32_t left, uint32_t top, uint32_t pitch, uint32_t dest_height,
                   void* buffer, uint32_t)
{
    if (!buffer) {
        movie->dest = nullptr;
        return;
    }
    // Only the address is kept: the buffer must stay valid until another call replaces it or
    // passes null. With top 40, pitch 640 and left 160 the picture starts at byte 40 * 640 + 160 =
    // 25760.
    movie->dest = static_cast<uint8_t*>(buffer) + size_t(top) * pitch + left;
    movie->dest_pitch = int(pitch);
    movie->dest_height = int(dest_height);
}

void SmackDoFrame(smack_movie* movie)
{
    // The ring frame lies behind the counted ones: with 10 frames it is entry 10. It turns the
    // last picture into the first, so it is shown in place of frame 0 while frame_num stays 0.
    size_t frame = movie->after_ring ? movie->frames : movie->frame_num;
    // Without a ring frame the movie restarts from black. Before a ring frame the picture must be
    // kept, as that frame only changes the last one.
    if (movie->frame_num == 0 && !movie->after_ring)
        std::fill(movie->picture.begin(), movie->picture.end(), 0);
    movie->after_ring = false;
    flic_frame_effect effect;
    // Every frame decoded cleanly at open: this cannot fail.
    flic_decode_frame(movie->file.data(), movie->file.size(), movie->frame_offsets[frame], int(movie->width),
                      int(movie->height), movie->picture.data(), movie->palette, effect);
    movie->new_palette = effect.palette_changed ? 1 : 0;
    // Takes frame_num and not `frame`, so the ring frame counts as frame 0 and starts the sound
    // track again.
    movie_sound_follow(movie->sound, movie->frame_num, movie->speed_ms);
    movie->dirty_x0 = effect.x0;
    movie->dirty_y0 = effect.y0;
    movie->dirty_x1 = effect.x1;
    movie->dirty_y1 = effect.y1;
    movie->rect_given = false;
    if (movie->dest) {
        // Only the rows are limited; each row copies the movie's full width, which the caller's
        // buffer must have room for.
        int rows = std::min(int(movie->height), movie->dest_height);
        for (int y = 0; y < rows; ++y)
            std::memcpy(movie->dest + size_t(y) * movie->dest_pitch,
                        movie->picture.data() + size_t(y) * movie->width, movie->width);
    }
    // Pacing: the frame stays until speed_ms after the previous one was
    // due; a player that fell behind starts a new schedule.
    uint64_t now = now_or_zero();
    uint64_t speed_ns = uint64_t(movie->speed_ms) * 1000000u;
    // Counting from the due time keeps small delays from adding up. At 100 ms per frame and due at
    // 1000, a call at 1020 sets 1100, not 1120; a call at 1150 is more than a frame late and sets
    // 1250. Zero means no schedule yet.
    if (movie->next_due_ns == 0 || now > movie->next_due_ns + speed_ns)
        movie->next_due_ns = now + speed_ns;
    else
        movie->next_due_ns += speed_ns;
}

int SmackToBufferRect(smack_movie* movie, uint32_t)
{
    // The first call after a frame reports its box, the next one answers 0 and ends the caller's
    // loop; SmackDoFrame clears the mark.
    if (movie->rect_given || movie->dirty_x1 < movie->dirty_x0)
        return 0;
    movie->rect_given = true;
    movie->last_rect_x = uint32_t(movie->dirty_x0);
    movie->last_rect_y = uint32_t(movie->dirty_y0);
    // The box is inclusive, hence the + 1: columns 10..13 are 4 wide.
    movie->last_rect_w = uint32_t(movie->dirty_x1 - movie->dirty_x0 + 1);
    movie->last_rect_h = uint32_t(movie->dirty_y1 - movie->dirty_y0 + 1);
    return 1;
}

void SmackNextFrame(smack_movie* movie)
{
    // With 10 frames, the step from 9 reaches 10 and wraps to 0. Nothing is decoded here;
    // `after_ring` tells the next SmackDoFrame which chunk to take.
    if (++movie->frame_num < movie->frames)
        return;
    movie->frame_num = 0;
    movie->after_ring = movie->has_ring;
}

int SmackWait(smack_movie* movie)
{
    if (!movie_clock.now_ns)
        return 0;
    uint64_t now = movie_clock.now_ns();
    if (now >= movie->next_due_ns)
        return 0;
    if (movie_clock.wait_until)
        movie_clock.wait_until(movie->next_due_ns);
    // Still nonzero after waiting, because the wait is only approximate: the caller asks again and
    // the clock is read anew. Without wait_until the caller's loop simply spins.
    return 1;
}

void SmackVolumePan(smack_movie* movie, uint32_t, int32_t volume, int32_t pan)
{
    // The clamped values are kept in the record even when the movie has no sound track.
    movie->volume = std::clamp(volume, 0, SMACK_VOLUME_MAX);
    movie->pan = std::clamp(pan, 0, 2 * SMACK_PAN_CENTRE);
    movie_sound_volume_pan(movie->sound, movie->volume, movie->pan);
}
