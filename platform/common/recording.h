// Input recordings (.rec): the key events and frame times of a run, frame
// by frame, written while recording and fed back while playing back. Both
// game programs use this one format and these functions.
//
// File: the magic "VR12", then records, little-endian, no padding:
//   "SF" int32 frame                      frame start   (6 bytes)
//   "UK" uint32 n, n x {u8 pressed, u8 code, float seconds}   key batch
//   "EF" int32 frame, float frame time    frame end     (10 bytes)
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

enum record_mode_kind : int {
    RECORD_NONE = 0,
    RECORD_RECORDING = 1,
    RECORD_PLAYBACK = 2,
};

// The mode itself, record_mode, is a field of platform_common
// (platform/common/common_state.h).

void RecordInit(const char* file_name);
void PlaybackInit(const char* file_name);
// A recording's last bytes that cannot be written (they leave the
// buffer at the close) are a failed write: fatal "Unable to write to
// record file!".
void RecordPlaybackDeinit();
int RecordPlaybackGetFrame();
void RecordPlaybackSetFrame(int frame);
void RecordStartFrame(int frame);
void PlaybackStartFrame(int frame);
void RecordEndFrame(int frame, float frame_time);
// A recorded frame time outside 0..RECORD_MAX_FRAME_TIME (or not a
// number) is a damaged file: "Unable to read from record file!".
void PlaybackEndFrame(int frame, float* frame_time);

// The longest frame the world simulates, seconds: every frame time the
// game records is at most this.
constexpr float RECORD_MAX_FRAME_TIME = 0.2f;

// ---- Used by UpdateKeyboard of both programs ----------------------------------

constexpr int RECORD_EVENT_SIZE = 6;
constexpr int RECORD_BATCH_HEADER_SIZE = 6;
constexpr int RECORD_BATCH_BUFFER_SIZE = 512;

struct record_key_event {
    uint8_t pressed;  // 1 press, 0 release
    uint8_t code;     // key code as in key_state_table
    float seconds;    // time stamp; not used by playback
};

// Reads the next "UK" batch of the playback and applies its events to
// key_state_table in file order.
void record_play_key_batch();

// While playing back: the "UK" batches from the file position on, up to
// the next record of another kind or the file's end (a batch cut short
// ends them), each as its events. The file position is kept. A movie
// decides from them how many batches the recorded run's movie read.
std::vector<std::vector<record_key_event>> playback_key_batches_ahead();

// One "UK" batch being collected while recording: header and events in a
// 512-byte buffer, written in one write.
class record_key_batch {
public:
    record_key_batch();
    // Fatal "Record buffer overflow!" when 506 or more bytes are in use.
    void append(const record_key_event& event);
    // Writes the batch to the recording; a short write is fatal.
    void write();
    int count() const { return count_; }

private:
    uint8_t buffer_[RECORD_BATCH_BUFFER_SIZE];
    int used_;
    int count_;
};

// A live Esc or Space while playing back and no movie plays: ends the
// playback and sends the game back to the player shell. Returns true when
// it did.
bool record_stop_playback_by_key(int code, int pressed);

// A recording ended by the user's request to quit (a closed window,
// Ctrl-C, SIGTERM, SIGHUP) in the middle of a frame or a menu: the file
// is cut back to the start of the frame under way and closed. A playback
// then plays every whole frame before it and stops at the file's end,
// where the next frame would start. Nothing without a recording.
// False when the file's bytes could not all be written or its close
// failed: "record_end_on_whole_frame: Unable to write to record file!"
// goes to the log and the error stream at once, and the program's end
// (record_close_at_exit) is then a failed write's, status 1. It neither
// ends the program nor touches the screen, so a lost display's exit path
// may call it.
bool record_end_on_whole_frame();
// The program's hook for the ends the host makes itself: a lost display
// (host_set_display_lost_hook), a headless run whose key script has ended
// or a repeated interrupt (host_set_end_hook). A recording under way ends
// on its last whole frame, as a quit request ends it; once the game's own
// end is under way (after QUIT, graceful_exit's message) it is kept as it
// is, as a quit request keeps it there. The host then writes it and the
// log.
void record_end_when_host_ends();
// The game's shut-down at an end that is not its own quit (a fatal end,
// whose first pass shuts the game down before the exit is marked under
// way): a recording under way ends on its last whole frame, as at a quit
// request. A cut that fails is said as there; the end stays the one under
// way, its message and status. Nothing once the game's own end is under
// way (QUIT keeps the recording whole).
void record_end_unless_quit();

// The program's end (the game's shut-down): a recording still open is
// closed, its last bytes checked through the close. A failure is fatal
// "Unable to write to record file!" (place "record_close_at_exit"); after
// a failed cut at a quit request, already said, the end is one with
// status 1. Neither shows the exit text. A playback is just closed.
void record_close_at_exit();

// Whether the game runs on without the user: it plays a recording back,
// or one is asked for and no menu has been shown since it was asked for
// or played (the start of the level it plays; after it a closing movie,
// the tally, a bonus round it plays on in). A headless run whose key
// script has ended goes on meanwhile. Both keyboards give it to their
// host as its replay query.
bool playback_runs_without_user();

// A menu is shown ready for the user's keys: a playback asked for no
// longer runs on.
void playback_note_menu_shown();

// The open recording file, or null.
std::FILE* record_file();
