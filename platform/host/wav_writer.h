// A 16-bit PCM WAV file written as audio arrives; sizes are patched on close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class host_wav_writer {
public:
    host_wav_writer() = default;
    ~host_wav_writer() { close(); }
    host_wav_writer(const host_wav_writer&) = delete;
    host_wav_writer& operator=(const host_wav_writer&) = delete;

    bool open(const std::string& path, int rate, int channels);
    void write(const std::int16_t* samples, std::size_t count);
    void close();

private:
    std::FILE* file_ = nullptr;
    std::uint32_t data_bytes_ = 0;
};
