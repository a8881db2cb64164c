// Writers of the game's sound files: RIFF WAVE samples and extended-MIDI
// sequences composed as note lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Samples (.WAV) ---------------------------------------------------------

// PCM WAVE bytes: `samples` interleaved by channel, full-scale 16-bit
// values (stored as 8-bit unsigned when bits is 8).
std::string wav_bytes(int rate, int bits, int channels, const std::vector<int16_t>& samples);

// ---- Sequences (.XMI) -------------------------------------------------------

// Times and durations in ticks of 1/120 s.
constexpr uint32_t XMIDI_SONG_TICKS_PER_SECOND = 120;

struct xmidi_note {
    uint32_t start;
    uint32_t duration;
    uint8_t channel;  // 0..15 (9: percussion)
    uint8_t key;
    uint8_t velocity;  // 1..127
};

struct xmidi_channel_setup {
    uint8_t channel;
    uint8_t program;  // instrument 0..127
    uint8_t volume;   // controller 7, 0..127
    uint8_t pan;      // controller 10, 0..127
};

struct xmidi_song {
    std::vector<xmidi_channel_setup> channels;  // sent at time 0
    std::vector<xmidi_note> notes;
    uint32_t length = 0;  // ticks; the song ends no earlier than this
};

// One-sequence image: FORM XDIR, then CAT XMID holding FORM XMID with its
// TIMB and EVNT chunks.
std::string xmidi_bytes(const xmidi_song& song);

// ---- Sound drivers (.DIG, .MDI) and their settings (DIG.INI, MDI.INI) -------

struct driver_io {
    int16_t io_address = -1, irq = -1, dma_8_bit = -1, dma_16_bit = -1;
};

// A driver image header of version 112h that lists one I/O configuration
// and names its device.
std::string driver_image_bytes(bool midi, const std::string& device_name, const driver_io& io);
// The settings file naming a driver, lines ended by CR LF.
std::string driver_ini_text(const std::string& device_name, const std::string& driver_file,
                            const driver_io& io);
