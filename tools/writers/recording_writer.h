// Input recordings (.rec) written from a demo script: the frames a
// playback steps through, with the keys pressed and released in each.
//
// A demo script is text, one item a line ('#' starts a comment):
//   FRAME_TIME 0.033333335     seconds every frame simulates (default 1/30)
//   12 down Up                 frame 12 (the first frame is 1): Up pressed
//   +30 up Up                  30 frames after the line before: Up released
//   +5 tap LCtrl               pressed in that frame, released in the next
//   +90 cutscene LVEND.FLC     a cut-scene plays in that frame (below)
//   END 400                    the recording's last frame (required, last;
//                              at most 1,000,000)
// Keys are named as in the headless key scripts (Up, LCtrl, Space, A...).
// The recording holds, for every frame, "SF", one "UK" batch and "EF": the
// records a level's frame step reads, and nothing for menus, so a script
// must not open one (a playback that reaches its level's end stops
// reading the file there).
//
// A cut-scene (a movie zone or action, a death) plays inside its frame's
// step and reads keys as well: one "UK" batch for every frame of its
// movie, then one as it flushes the keyboard, which also lets go of every
// key held (press them again after it). Its movie is a FLIC file, whose
// header gives the frame count, or that count as a number; 0 when no
// movie plays (movies off), which leaves the flush's batch. Batches that
// the game reads during a movie hold no keys here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct demo_key_event {
    int frame;        // 1-based
    uint8_t pressed;  // 1 press, 0 release
    uint8_t code;     // key code as the game's key state table counts keys
};

struct demo_cutscene {
    int frame;         // 1-based
    int movie_frames;  // 0: no movie played
};

struct demo_script {
    float frame_time = 1.0f / 30.0f;
    int last_frame = 0;
    std::vector<demo_key_event> events;    // in frame order, file order within a frame
    std::vector<demo_cutscene> cutscenes;  // in frame order, file order within a frame
};

// The frame count of a movie file named in a script; throws
// std::runtime_error with the reason when there is none.
using demo_movie_frames = std::function<int(const std::string& movie_file)>;

// Throws std::runtime_error("line N: ...") on a line it cannot use. A
// cut-scene that names its movie file needs `movie_frames`.
demo_script demo_script_parse(const std::string& text, const demo_movie_frames& movie_frames = {});

// The bytes of the .rec file.
std::vector<uint8_t> demo_recording_bytes(const demo_script& script);
