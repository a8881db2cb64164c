// The WAV writer: the header, each session's frames converted to the file's
// rate and channels, and the cue chunk and sizes after each session.
#include "host/wav_writer.h"

#include <algorithm>

namespace {

constexpr long HEADER_BYTES = 44;
// Room a WAV file's 32-bit sizes leave for the samples, beside the header
// and a cue chunk of at most MAX_CUE_POINTS points.
constexpr std::uint32_t MAX_DATA_BYTES = 0xFFFF0000u;
constexpr std::size_t MAX_CUE_POINTS = 2000;

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

std::uint64_t host_wav_writer::frame_in_session(std::uint64_t session_frames) const
{
    if (!file_ || session_rate_ <= 0 || session_starts_.empty())
        return 0;
    return session_starts_.back() + session_frames * static_cast<std::uint64_t>(file_rate_) /
                                        static_cast<std::uint64_t>(session_rate_);
}

bool host_wav_writer::begin_session(const std::string& path, int rate, int channels)
{
    if (rate <= 0 || channels <= 0)
        return false;
    session_rate_ = rate, session_channels_ = channels;
    rate_phase_ = 0;
    if (file_) {
        if (session_starts_.size() < MAX_CUE_POINTS)
            session_starts_.push_back(frames_written());
        return std::fseek(file_, HEADER_BYTES + static_cast<long>(data_bytes_), SEEK_SET) == 0;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        return false;
    file_rate_ = rate, file_channels_ = channels;
    data_bytes_ = 0;
    full_ = false;
    failed_ = false;
    session_starts_.assign(1, 0);
    std::uint8_t header[HEADER_BYTES] = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                         'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    put16(header + 20, 1);
    put16(header + 22, static_cast<std::uint16_t>(channels));
    put32(header + 24, static_cast<std::uint32_t>(rate));
    put32(header + 28, static_cast<std::uint32_t>(rate * channels * 2));
    put16(header + 32, static_cast<std::uint16_t>(channels * 2));
    put16(header + 34, 16);
    header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
    return std::fwrite(header, 1, sizeof header, file_) == sizeof header;
}

void host_wav_writer::write(const std::int16_t* samples, std::size_t frames)
{
    if (!file_ || session_rate_ == 0)
        return;
    for (std::size_t i = 0; i < frames; ++i) {
        rate_phase_ += static_cast<std::uint64_t>(file_rate_);
        for (; rate_phase_ >= static_cast<std::uint64_t>(session_rate_); rate_phase_ -= session_rate_)
            put_frame(samples + i * static_cast<std::size_t>(session_channels_));
    }
}

// One frame of the session's format in the file's: a mono frame goes to
// every channel; to one channel goes the channels' mean; otherwise each
// channel takes its own (the last one repeated when the file has more).
void host_wav_writer::put_frame(const std::int16_t* frame)
{
    const std::uint32_t bytes = 2u * static_cast<std::uint32_t>(file_channels_);
    if (full_ || data_bytes_ > MAX_DATA_BYTES - bytes) {
        full_ = true;
        return;
    }
    int sum = 0;
    for (int c = 0; c < session_channels_; ++c)
        sum += frame[c];
    for (int c = 0; c < file_channels_; ++c) {
        std::int16_t value = file_channels_ == 1 ? static_cast<std::int16_t>(sum / session_channels_)
                                                 : frame[std::min(c, session_channels_ - 1)];
        std::uint8_t out[2];
        put16(out, static_cast<std::uint16_t>(value));
        if (std::fwrite(out, 1, 2, file_) != 2)
            failed_ = true;
    }
    data_bytes_ += bytes;
}

// The cue chunk after the samples, one point per session start, and the
// sizes in the header; the samples of the next session overwrite the cue
// chunk and it is written again after them.
void host_wav_writer::write_tail()
{
    std::vector<std::uint8_t> cue(12 + 24 * session_starts_.size());
    cue[0] = 'c', cue[1] = 'u', cue[2] = 'e', cue[3] = ' ';
    put32(cue.data() + 4, static_cast<std::uint32_t>(cue.size() - 8));
    put32(cue.data() + 8, static_cast<std::uint32_t>(session_starts_.size()));
    for (std::size_t i = 0; i < session_starts_.size(); ++i) {
        std::uint8_t* point = cue.data() + 12 + 24 * i;
        put32(point, static_cast<std::uint32_t>(i + 1));  // the point's id
        put32(point + 4, session_starts_[i]);
        point[8] = 'd', point[9] = 'a', point[10] = 't', point[11] = 'a';
        put32(point + 20, session_starts_[i]);  // chunk and block start stay 0
    }
    auto write_at = [this](long at, const std::uint8_t* bytes, std::size_t count) {
        if (std::fseek(file_, at, SEEK_SET) != 0 || std::fwrite(bytes, 1, count, file_) != count)
            failed_ = true;
    };
    write_at(HEADER_BYTES + static_cast<long>(data_bytes_), cue.data(), cue.size());
    std::uint8_t size[4];
    put32(size, static_cast<std::uint32_t>(HEADER_BYTES - 8 + data_bytes_ + cue.size()));
    write_at(4, size, 4);
    put32(size, data_bytes_);
    write_at(40, size, 4);
    if (std::fflush(file_) != 0)
        failed_ = true;
}

void host_wav_writer::end_session()
{
    if (!file_ || session_rate_ == 0)
        return;
    session_rate_ = 0;
    // A session that brought no sound gets no cue point.
    if (session_starts_.size() > 1 && session_starts_.back() == frames_written())
        session_starts_.pop_back();
    write_tail();
}

bool host_wav_writer::close()
{
    if (!file_)
        return !failed_;
    end_session();
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    return !failed_;
}
