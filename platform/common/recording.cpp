// Input recordings: frame marks and key batches written while recording,
// read back and checked while playing back. Every fault of the file ends
// the program with its place and message; nothing is resynchronised.
#include "platform/common/recording.h"

#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/checked_file.h"
#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "platform/common/common_state.h"
#include "platform/common/error_report.h"
#include "platform/common/game_links.h"
#include "platform/common/keyboard.h"

namespace {

constexpr char RECORD_MAGIC[4] = {'V', 'R', '1', '2'};
constexpr int FRAME_START_SIZE = 6;
constexpr int FRAME_END_SIZE = 10;
// A batch is full once an event would no longer leave room for another.
constexpr int RECORD_BATCH_LIMIT = RECORD_BATCH_BUFFER_SIZE - RECORD_EVENT_SIZE;

const char* const WRITE_FAILED = "Unable to write to record file!";
const char* const READ_FAILED = "Unable to read from record file!";

void put_u32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t get_u32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool has_tag(const uint8_t* record, const char* tag)
{
    return record[0] == uint8_t(tag[0]) && record[1] == uint8_t(tag[1]);
}

void close_file();

// A failed write ends the recording at once: the exit does not try the
// file's last bytes again.
void write_record(const uint8_t* bytes, size_t size, const char* place)
{
    if (!platform_common.record_file || std::fwrite(bytes, 1, size, platform_common.record_file) != size) {
        close_file();
        platform_common.record_mode = RECORD_NONE;
        FatalErrorMessageBox(place, "%s", WRITE_FAILED);
    }
}

// Bytes actually read (0 without a file).
size_t read_record(uint8_t* bytes, size_t size)
{
    return platform_common.record_file ? std::fread(bytes, 1, size, platform_common.record_file) : 0;
}

int file_pos() { return platform_common.record_file ? int(std::ftell(platform_common.record_file)) : 0; }

void close_file()
{
    if (platform_common.record_file)
        std::fclose(platform_common.record_file);
    platform_common.record_file = nullptr;
}

// Closes the file; false when a recording's last bytes (the buffer's
// flush at the close) or the close itself failed.
bool close_file_checked()
{
    std::FILE* file = platform_common.record_file;
    platform_common.record_file = nullptr;
    if (!file)
        return true;
    if (platform_common.record_mode != RECORD_RECORDING) {
        std::fclose(file);
        return true;
    }
    return close_checked(file);
}

// The failed write's report without its end and without the screen: a
// lost display's exit path may call the cut at a quit request.
void say_write_failed(const char* place)
{
    std::printf("%s: %s\n", place, WRITE_FAILED);
    std::fprintf(stderr, "%s: %s\n", place, WRITE_FAILED);
    std::fflush(stdout);
    std::fflush(stderr);
}

void check_not_open(const char* place)
{
    if (platform_common.record_file)
        FatalErrorMessageBox(place, "Record/playback already in effect: Call RecordPlaybackDeinit() first!");
}

// A playback's fault: its words, then where the recording's read stands
// on a line of its own ("file NAME byte N"), as a refusal of a text
// file names its line.
[[noreturn]] void playback_fault(const char* place, const std::string& words)
{
    FatalErrorMessageBoxAt(place, words,
                           where_text(platform_common.record_name, file_pos(), reading_unit::byte));
}

[[noreturn]] void sync_error(const char* place, const char* words)
{
    playback_fault(place, std::string(words) + " " + std::to_string(file_pos()));
}

[[noreturn]] void frame_sync_error(const char* place, int wanted, int got)
{
    playback_fault(place, "Frame sync error near file pos " + std::to_string(file_pos()) + ", wanted frame " +
                              std::to_string(wanted) + " got frame " + std::to_string(got));
}

}  // namespace

std::FILE* record_file() { return platform_common.record_file; }

void RecordInit(const char* file_name)
{
    check_not_open("RecordInit");
    platform_common.record_mode = RECORD_RECORDING;
    platform_common.record_file = dos_fopen(file_name, "wb");
    if (!platform_common.record_file) {
        platform_common.record_mode = RECORD_NONE;
        FatalErrorMessageBox("RecordInit", "Unable to open file '%s'", file_name);
    }
    write_record(reinterpret_cast<const uint8_t*>(RECORD_MAGIC), sizeof RECORD_MAGIC, "RecordInit");
    platform_common.record_frame_counter = 0;
    platform_common.record_whole_frames_end = long(sizeof RECORD_MAGIC);
}

void PlaybackInit(const char* file_name)
{
    check_not_open("PlaybackInit");
    platform_common.record_mode = RECORD_PLAYBACK;
    std::snprintf(platform_common.record_name, sizeof platform_common.record_name, "%s", file_name);
    platform_common.record_file = dos_fopen(file_name, "rb");
    if (!platform_common.record_file) {
        platform_common.record_mode = RECORD_NONE;
        FatalErrorMessageBox("PlaybackInit", "Unable to open file '%s'", file_name);
    }
    uint8_t magic[4];
    if (read_record(magic, sizeof magic) != sizeof magic ||
        std::memcmp(magic, RECORD_MAGIC, sizeof magic) != 0) {
        close_file();
        platform_common.record_mode = RECORD_NONE;
        // No recording begins here: the file as a whole is named.
        FatalErrorMessageBoxAt("PlaybackInit",
                               "Invalid/unsupported record file: '" + escaped_text(file_name) + "'",
                               where_text(file_name, 0));
    }
    platform_common.record_frame_counter = 0;
}

void RecordPlaybackDeinit()
{
    const bool closed = close_file_checked();
    platform_common.record_mode = RECORD_NONE;
    if (!closed)
        FatalErrorMessageBox("RecordPlaybackDeinit", "%s", WRITE_FAILED);
    // Applies what is waiting as live input, then forgets every key.
    FlushKeyboard();
}

int RecordPlaybackGetFrame() { return platform_common.record_frame_counter; }

void RecordPlaybackSetFrame(int frame) { platform_common.record_frame_counter = frame; }

void RecordStartFrame(int frame)
{
    // Whatever came before this frame (a menu's key batches included) a
    // playback reads through before it asks for the frame's start.
    if (platform_common.record_file)
        platform_common.record_whole_frames_end = std::ftell(platform_common.record_file);
    uint8_t record[FRAME_START_SIZE] = {'S', 'F'};
    put_u32(record + 2, uint32_t(frame));
    write_record(record, sizeof record, "RecordStartFrame");
}

void PlaybackStartFrame(int frame)
{
    uint8_t record[FRAME_START_SIZE];
    const size_t got = read_record(record, sizeof record);
    if (got != sizeof record || !has_tag(record, "SF"))
        sync_error("PlaybackStartFrame", "Sync error near file pos");
    const int recorded = int(get_u32(record + 2));
    if (recorded != frame)
        frame_sync_error("PlaybackStartFrame", frame, recorded);
}

void RecordEndFrame(int frame, float frame_time)
{
    uint8_t record[FRAME_END_SIZE] = {'E', 'F'};
    put_u32(record + 2, uint32_t(frame));
    put_u32(record + 6, std::bit_cast<uint32_t>(frame_time));
    write_record(record, sizeof record, "RecordEndFrame");
}

void PlaybackEndFrame(int frame, float* frame_time)
{
    uint8_t record[FRAME_END_SIZE];
    if (read_record(record, sizeof record) != sizeof record)
        playback_fault("PlaybackEndFrame", READ_FAILED);
    if (!has_tag(record, "EF"))
        sync_error("PlaybackEndFrame", "Sync error near file pos");
    const int recorded = int(get_u32(record + 2));
    if (recorded != frame)
        frame_sync_error("PlaybackEndFrame", frame, recorded);
    const float recorded_time = std::bit_cast<float>(get_u32(record + 6));
    // Only a time the game can have written is handed to its clock (the
    // comparison is false for not-a-number too).
    if (!(recorded_time >= 0.0f && recorded_time <= RECORD_MAX_FRAME_TIME))
        playback_fault("PlaybackEndFrame", READ_FAILED);
    *frame_time = recorded_time;
}

void record_play_key_batch()
{
    uint8_t header[RECORD_BATCH_HEADER_SIZE];
    if (read_record(header, sizeof header) != sizeof header)
        playback_fault("UpdateKeyboard", READ_FAILED);
    if (!has_tag(header, "UK"))
        sync_error("UpdateKeyboard", "Out of sync around file pos");
    // The count comes from the file: events are read one by one, so a
    // count larger than the file ends in the short-read report.
    const uint32_t count = get_u32(header + 2);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t event[RECORD_EVENT_SIZE];
        if (read_record(event, sizeof event) != sizeof event)
            playback_fault("UpdateKeyboard", READ_FAILED);
        key_state_apply(event[1], event[0]);
    }
}

std::vector<std::vector<record_key_event>> playback_key_batches_ahead()
{
    std::vector<std::vector<record_key_event>> batches;
    std::FILE* file = platform_common.record_file;
    if (platform_common.record_mode != RECORD_PLAYBACK || !file)
        return batches;
    const long start = std::ftell(file);
    if (start < 0)
        return batches;
    uint8_t header[RECORD_BATCH_HEADER_SIZE];
    while (read_record(header, sizeof header) == sizeof header && has_tag(header, "UK")) {
        std::vector<record_key_event> events;
        const uint32_t count = get_u32(header + 2);
        bool whole = true;
        // One by one: a count larger than the file stops at its end.
        for (uint32_t i = 0; i < count && whole; ++i) {
            uint8_t event[RECORD_EVENT_SIZE];
            whole = read_record(event, sizeof event) == sizeof event;
            if (whole)
                events.push_back({event[0], event[1], std::bit_cast<float>(get_u32(event + 2))});
        }
        if (!whole)
            break;
        batches.push_back(std::move(events));
    }
    std::clearerr(file);
    std::fseek(file, start, SEEK_SET);
    return batches;
}

record_key_batch::record_key_batch() : buffer_{'U', 'K'}, used_(RECORD_BATCH_HEADER_SIZE), count_(0) {}

void record_key_batch::append(const record_key_event& event)
{
    if (used_ >= RECORD_BATCH_LIMIT)
        FatalErrorMessageBox("UpdateKeyboard", "Record buffer overflow!");
    uint8_t* at = buffer_ + used_;
    at[0] = event.pressed;
    at[1] = event.code;
    put_u32(at + 2, std::bit_cast<uint32_t>(event.seconds));
    used_ += RECORD_EVENT_SIZE;
    ++count_;
}

void record_key_batch::write()
{
    put_u32(buffer_ + 2, uint32_t(count_));
    write_record(buffer_, size_t(used_), "UpdateKeyboard");
}

namespace {

// The cut itself; false (and said) when the file's bytes could not all be
// written or its close failed.
bool cut_to_whole_frames()
{
    if (platform_common.record_mode != RECORD_RECORDING || !platform_common.record_file)
        return true;
    // A file that cannot be cut (a pipe) keeps what was written; one whose
    // bytes did not all reach it is not cut (that could lengthen it).
    std::FILE* file = platform_common.record_file;
    const bool flushed = std::fflush(file) == 0;
    if (flushed && ::ftruncate(::fileno(file), off_t(platform_common.record_whole_frames_end)) != 0)
        std::printf("record_end_on_whole_frame: the record file keeps the frame under way\n");
    const bool closed = close_file_checked() && flushed;
    platform_common.record_mode = RECORD_NONE;
    if (!closed)
        say_write_failed("record_end_on_whole_frame");
    return closed;
}

}  // namespace

bool record_end_on_whole_frame()
{
    const bool closed = cut_to_whole_frames();
    if (!closed)
        platform_common.record_end_failed = true;
    return closed;
}

void record_end_when_host_ends()
{
    if (!exit_under_way())
        record_end_on_whole_frame();
}

void record_end_unless_quit()
{
    if (!exit_under_way())
        cut_to_whole_frames();
}

void record_close_at_exit()
{
    const bool closed = close_file_checked();
    platform_common.record_mode = RECORD_NONE;
    if (!closed) {
        // A fatal end, which shows no exit text even inside a quit.
        exit_status.exit_screen_flag = 0;
        FatalErrorMessageBox("record_close_at_exit", "%s", WRITE_FAILED);
    }
    if (platform_common.record_end_failed) {
        platform_common.record_end_failed = false;
        exit_status.exit_screen_flag = 0;
        ExitProgram(1);
    }
}

bool playback_runs_without_user()
{
    platform_common_record& common = platform_common;
    const bool asked = common.playback_requested != 0;
    const bool playing = common.record_mode == RECORD_PLAYBACK;
    if (playing || (asked && !common.playback_was_asked))
        common.menu_since_playback = false;
    common.playback_was_asked = asked;
    return playing || (asked && !common.menu_since_playback);
}

void playback_note_menu_shown() { platform_common.menu_since_playback = true; }

bool record_stop_playback_by_key(int code, int pressed)
{
    if (platform_common.record_mode != RECORD_PLAYBACK || !pressed || platform_common.movie_playing)
        return false;
    if (code != KEY_ESC && code != KEY_SPACE)
        return false;
    platform_common.playback_requested = 0;
    platform_common.record_mode = RECORD_NONE;
    close_file();
    if (platform_game.back_to_shell)
        platform_game.back_to_shell();
    return true;
}
