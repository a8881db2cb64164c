/*
 * Writes 16-bit sound to a WAV file whose length is not known at the start. open puts down a
 * 44-byte header with both sizes 0, write appends samples and counts their bytes, and close goes
 * back to fill in the sizes.
 */
#include "platform/host/wav_writer.h"

namespace {

// Byte by byte, low byte first, so the file comes out the same whatever the byte order of the
// machine.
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

bool host_wav_writer::open(const std::string& path, int rate, int channels)
{
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        return false;
    std::uint8_t header[44] = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                               'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    put16(header + 20, 1);
    put16(header + 22, static_cast<std::uint16_t>(channels));
    put32(header + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz with 2 channels gives 176400.
    put32(header + 28, static_cast<std::uint32_t>(rate * channels * 2));
    put16(header + 32, static_cast<std::uint16_t>(channels * 2));
    put16(header + 34, 16);
    header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
    data_bytes_ = 0;
    return std::fwrite(header, 1, sizeof header, file_) == sizeof header;
}

// count is in single samples, not in frames: one stereo moment counts as 2.
void host_wav_writer::write(const std::int16_t* samples, std::size_t count)
{
    if (!file_)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t bytes[2];
        put16(bytes, static_cast<std::uint16_t>(samples[i]));
        std::fwrite(bytes, 1, 2, file_);
    }
    data_bytes_ += static_cast<std::uint32_t>(count * 2);
}

void host_wav_writer::close()
{
    if (!file_)
        return;
    std::uint8_t size[4];
    // The first size leaves out the 8 bytes up to its own end, so 44 - 8 = 36 is added: 1000
    // samples give 2036 here and 2000 at offset 40.
    put32(size, 36 + data_bytes_);
    std::fseek(file_, 4, SEEK_SET);
    std::fwrite(size, 1, 4, file_);
    put32(size, data_bytes_);
    std::fseek(file_, 40, SEEK_SET);
    std::fwrite(size, 1, 4, file_);
    std::fclose(file_);
    file_ = nullptr;
}
