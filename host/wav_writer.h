// A 16-bit PCM WAV file that holds a whole run's sound: each audio session
// goes on where the one before it ended, converted to the format of the
// first (rate and channels), and a cue point marks where each one starts.
// After every session the file is complete on disk (sizes and cue points
// written), so a run that ends abruptly still leaves a valid file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class host_wav_writer {
public:
    host_wav_writer() = default;
    ~host_wav_writer() { close(); }
    host_wav_writer(const host_wav_writer&) = delete;
    host_wav_writer& operator=(const host_wav_writer&) = delete;

    // Starts a session of `rate` frames a second in `channels` interleaved
    // channels; the first one creates the file in its format. False when
    // the file cannot be written.
    bool begin_session(const std::string& path, int rate, int channels);
    // Interleaved samples of the session's format; `frames` frames.
    void write(const std::int16_t* samples, std::size_t frames);
    // Ends the session: the file on disk is complete up to here.
    void end_session();
    // The file's frame that `session_frames` frames into the current
    // session reach (0 before the file is made).
    std::uint64_t frame_in_session(std::uint64_t session_frames) const;
    // Ends the session and closes the file; false when any write to it
    // failed (a full disk), so the file is not the whole sound.
    bool close();

private:
    std::uint32_t frames_written() const { return data_bytes_ / (2u * static_cast<std::uint32_t>(file_channels_)); }
    void put_frame(const std::int16_t* frame);
    void write_tail();

    std::FILE* file_ = nullptr;
    int file_rate_ = 0, file_channels_ = 0;
    int session_rate_ = 0, session_channels_ = 0;
    // Zero-order hold from the session's rate to the file's: every input
    // frame adds the file's rate, and each whole session rate gives a frame.
    std::uint64_t rate_phase_ = 0;
    std::uint32_t data_bytes_ = 0;
    bool full_ = false;                       // the 4 GiB a WAV file can hold are used
    bool failed_ = false;                     // a write to the file failed
    std::vector<std::uint32_t> session_starts_;  // in frames of the file
};
