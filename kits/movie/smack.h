// The movie kit: plays FLIC movies (.FLI and .FLC) frame by frame into a
// caller's 8-bit buffer, with the sound track beside the movie (a WAVE
// file of the movie's name, kits/movie/sound_track.h) through the sound
// kit. A movie is opened from a file descriptor, read
// whole and checked at once (every chunk of every frame is decoded into a
// scratch frame), so that a damaged file is refused at open with a line in
// the log and never read out of bounds afterwards.
//
// The caller's loop: SmackToBuffer once, then per frame SmackDoFrame
// (decode and copy), SmackToBufferRect to walk the changed rectangles,
// SmackWait until it answers 0, SmackNextFrame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kits/movie/sound_track.h"

// SmackOpen flags the game passes.
constexpr uint32_t SMACK_FILE_HANDLE = 0x1000;  // the first argument is a descriptor
constexpr uint32_t SMACK_NEED_VOLUME = 0x0040;  // volume and pan are wanted
constexpr uint32_t SMACK_NEED_PAN = 0x0020;
constexpr uint32_t SMACK_ALL_TRACKS = 0xFE000;  // every audio track
// Centre of the pan range; volumes run 0..32767 (above is clamped).
constexpr int32_t SMACK_PAN_CENTRE = 0x8000;
constexpr int32_t SMACK_VOLUME_MAX = 32767;

// Largest movie the kit accepts: frames up to 1280x1024, files up to 64 MB.
constexpr int SMACK_MAX_WIDTH = 1280;
constexpr int SMACK_MAX_HEIGHT = 1024;
constexpr size_t SMACK_MAX_FILE_BYTES = 64u << 20;

// The movie record: the fields the player reads, then the kit's own state.
struct smack_movie {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frames = 0;        // frames of the movie, the ring frame not counted
    uint32_t frame_num = 0;     // the frame SmackDoFrame decodes next
    uint32_t new_palette = 0;   // the frame last decoded brought a palette
    uint32_t pal_type = 0;      // always 0: one 256-entry palette
    uint8_t palette[768] = {};  // {red, green, blue} 0..255 each
    // The changed rectangle SmackToBufferRect reported last.
    uint32_t last_rect_x = 0, last_rect_y = 0, last_rect_w = 0, last_rect_h = 0;

    // --- kit state ---
    std::vector<uint8_t> file;            // the whole movie
    std::vector<uint32_t> frame_offsets;  // frames + 1 (the ring frame) chunk offsets
    bool has_ring = false;
    bool after_ring = false;       // frame_num wrapped: decode the ring frame
    uint32_t speed_ms = 0;         // time from one frame to the next
    std::vector<uint8_t> picture;  // the movie's own frame, width x height
    // Changed region of the frame last decoded: rows min..max, columns.
    int dirty_x0 = 0, dirty_y0 = 0, dirty_x1 = -1, dirty_y1 = -1;
    bool rect_given = false;
    // Destination of SmackToBuffer (null: none).
    uint8_t* dest = nullptr;
    int dest_pitch = 0;
    int dest_height = 0;
    int32_t volume = 0, pan = SMACK_PAN_CENTRE;
    uint64_t next_due_ns = 0;
    movie_sound sound;
};

// Frame pacing reads time through this record; the game installs its own
// timer. Without one every SmackWait answers 0 (frames as fast as asked).
struct smack_clock {
    uint64_t (*now_ns)() = nullptr;
    // Lets time pass until about `until_ns` (the program's idle wait).
    void (*wait_until)(uint64_t until_ns) = nullptr;
};
void smack_set_clock(const smack_clock& clock);

// Chooses the digital sound driver (HDIGDRIVER) of the movies opened from
// now on; null: movies play silently. Every driver is accepted: nonzero.
int SmackSoundUseMSS(void* driver);

// Opens a movie from a descriptor (SMACK_FILE_HANDLE must be in flags).
// The descriptor stays the caller's. Null, with the reason in the log,
// when the file is no movie, too large, or damaged anywhere. With audio
// tracks asked for (SMACK_ALL_TRACKS) and a driver chosen, the sound track
// beside the movie is loaded; it starts with the first frame, silent until
// SmackVolumePan gives it a volume.
smack_movie* SmackOpen(intptr_t file_handle, uint32_t flags, int32_t extra_buffer);
void SmackClose(smack_movie* movie);

// Where SmackDoFrame puts each frame: buffer + top * pitch + left, at most
// dest_height rows of the movie's width.
void SmackToBuffer(smack_movie* movie, uint32_t left, uint32_t top, uint32_t pitch, uint32_t dest_height,
                   void* buffer, uint32_t flags);
// Decodes frame frame_num into the movie's picture and copies the whole
// picture to the destination.
void SmackDoFrame(smack_movie* movie);
// Reports the next rectangle changed by the frame last decoded in the
// last_rect fields: nonzero while there is one (one per frame here).
int SmackToBufferRect(smack_movie* movie, uint32_t surface_flags);
// Steps to the next frame; after the last comes frame 0 again (through
// the ring frame).
void SmackNextFrame(smack_movie* movie);
// Nonzero while it is too early for the next frame; it lets the time pass
// first, so callers loop until it answers 0.
int SmackWait(smack_movie* movie);
// Volume 0..32767 and pan 0..0x10000 (clamped) of the sound track.
void SmackVolumePan(smack_movie* movie, uint32_t track_flags, int32_t volume, int32_t pan);
