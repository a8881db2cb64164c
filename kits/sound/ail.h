// The sound kit: drivers installed from their settings files, eight-voice
// digital samples mixed in software, one extended-MIDI sequence through a
// software synthesizer, and the kit's own memory and file services.
//
// Everything the kit plays is mixed in one place (mixer.cpp) and leaves
// through the host's audio stream (kits/sound/output.h binds it); the
// audio callback and the caller's thread meet under one lock.
#pragma once

#include <cstdint>

// --- handles ------------------------------------------------------------

struct ail_dig_driver;
struct ail_mdi_driver;
struct ail_sample;
struct ail_sequence;
using HDIGDRIVER = ail_dig_driver*;
using HMDIDRIVER = ail_mdi_driver*;
using HSAMPLE = ail_sample*;
using HSEQUENCE = ail_sequence*;

// --- result codes and statuses -----------------------------------------

// Results of AIL_install_DIG_INI and AIL_install_MDI_INI.
constexpr int AIL_INIT_SUCCESS = 0;
constexpr int AIL_NO_INI_FILE = 1;   // no settings file
constexpr int AIL_INIT_FAILURE = 2;  // the file names no usable driver

// Statuses of samples and sequences.
constexpr uint32_t AIL_STATUS_FREE = 1;  // handle not allocated
constexpr uint32_t AIL_STATUS_DONE = 2;  // nothing playing
constexpr uint32_t AIL_STATUS_PLAYING = 4;
constexpr uint32_t AIL_STATUS_STOPPED = 8;  // paused; resume continues

// Preferences (AIL_set_preference). Values stay in force until shut-down.
constexpr uint32_t AIL_PREF_DIGITAL_RATE = 1;       // output rate of the digital driver (Hz)
constexpr uint32_t AIL_PREF_MIDI_SYNTH = 7;         // 1: sequences play on the software synthesizer
constexpr uint32_t AIL_PREF_MIDI_SHARES_MIXER = 8;  // 1: the synthesizer mixes with the samples
constexpr uint32_t AIL_PREF_DETECT_HARDWARE = 17;   // 1: drivers search for their hardware
constexpr uint32_t AIL_PREFERENCE_COUNT = 32;

constexpr int AIL_SAMPLE_HANDLES = 8;    // per digital driver
constexpr int AIL_SEQUENCE_HANDLES = 1;  // per MIDI driver

// The I/O parameters of a driver (24 bytes on disk and in driver images);
// -1: the driver does not use that resource.
struct ail_io_parms {
    int16_t io_address;
    int16_t irq;
    int16_t dma_8_bit;
    int16_t dma_16_bit;
    int32_t reserved[4];
};

// A driver settings file (DIG.INI, MDI.INI) as read.
struct ail_ini {
    char device_name[128];
    char driver_name[128];
    ail_io_parms io;
};

// --- start-up, drivers and preferences ---------------------------------

int AIL_startup();
// Ends every driver, releases every handle and closes the output.
void AIL_shutdown();
// The folder where AIL_install_*_INI look for driver images ("" or
// null: the current folder).
void AIL_set_driver_directory(const char* directory);
// Returns the former value.
int32_t AIL_set_preference(uint32_t number, int32_t value);

// Reads a settings file (lines ending in CR LF, LF or CR); non-zero when
// read.
int AIL_API_read_INI(ail_ini* record, const char* file_name);
// Installs the driver that DIG.INI (MDI.INI) of the current folder names.
int AIL_install_DIG_INI(HDIGDRIVER* driver);
int AIL_install_MDI_INI(HMDIDRIVER* driver);

// --- the Windows library's device opens --------------------------------

// The output format of AIL_waveOutOpen (as the Windows wave format record).
struct ail_pcm_format {
    uint16_t format_tag;          // AIL_WAVE_FORMAT_PCM
    uint16_t channels;            // 1 or 2
    uint32_t samples_per_second;  // 11025..48000
    uint32_t bytes_per_second;    // samples_per_second * block_align
    uint16_t block_align;         // channels * bits_per_sample / 8
    uint16_t bits_per_sample;     // 8 or 16
};
constexpr uint16_t AIL_WAVE_FORMAT_PCM = 1;
constexpr int32_t AIL_MIDI_MAPPER = -1;
// Results of the device opens: 0 opened, otherwise the device refused.
constexpr int AIL_DEVICE_OPENED = 0;
constexpr int AIL_DEVICE_REFUSED = 2;

// Opens MIDI output on a device: the mapper (-1) and device 0 are the
// software synthesizer; no other device exists. `reserved` is ignored.
int AIL_midiOutOpen(HMDIDRIVER* driver, void* reserved, int32_t device);
// Opens digital output on device 0 with the format given; refused for any
// other device or a format that is not consistent PCM. `reserved` is ignored.
int AIL_waveOutOpen(HDIGDRIVER* driver, void* reserved, int32_t device, const ail_pcm_format* format);

// Null when all handles are taken or the driver is null.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);
HSEQUENCE AIL_allocate_sequence_handle(HMDIDRIVER driver);
void AIL_release_sample_handle(HSAMPLE sample);
void AIL_release_sequence_handle(HSEQUENCE sequence);

// Master volumes 0..127.
void AIL_set_digital_master_volume(HDIGDRIVER driver, int32_t volume);
void AIL_set_XMIDI_master_volume(HMDIDRIVER driver, int32_t volume);

// The reason of the last refusal (a file the kit would not take).
const char* AIL_last_error();

// --- drivers from their images (installation tests) -------------------

// How drivers reach the machine's sound hardware. `needs` holds the
// resources the driver uses (its first I/O configuration; -1: unused).
// With `search` the probe looks for the hardware and fills `io` with
// what it found; otherwise it checks exactly the values in `io`. Non-zero
// when the hardware answers. A program that tests drivers gives the kit
// its machine's probe; without one only drivers that use no hardware
// install.
struct ail_hardware_hooks {
    int (*probe)(ail_io_parms* io, const ail_io_parms* needs, int search);
};
void AIL_set_hardware_hooks(const ail_hardware_hooks* hooks);

// Installs a driver from its image: with AIL_PREF_DETECT_HARDWARE set and
// no parameters given the driver searches for its hardware, otherwise it
// uses the parameters given (the image's own when none). Null when the
// image is no driver of that kind or the hardware does not answer
// (AIL_last_error says why). Such a driver plays nothing; it is there to
// be tested and uninstalled.
HDIGDRIVER AIL_install_DIG_driver_image(const void* image, int32_t size, const ail_io_parms* io);
HMDIDRIVER AIL_install_MDI_driver_image(const void* image, int32_t size, const ail_io_parms* io);
void AIL_uninstall_DIG_driver(HDIGDRIVER driver);
void AIL_uninstall_MDI_driver(HMDIDRIVER driver);
// The I/O parameters an installed driver works with.
ail_io_parms AIL_DIG_driver_io(HDIGDRIVER driver);
ail_io_parms AIL_MDI_driver_io(HMDIDRIVER driver);

// --- quick mode: one call to start, play a file, and stop ---------------

struct ail_quick_audio;
using HAUDIO = ail_quick_audio*;

constexpr int AIL_QUICK_DONE = 1;
constexpr int AIL_QUICK_LOADED = 2;
constexpr int AIL_QUICK_PLAYING = 3;

// Starts the kit and installs the drivers of MDI.INI and DIG.INI; 0 (the
// kit shut down again) unless every driver asked for installs. Rate,
// bits and channels of 0 keep the kit's defaults.
int AIL_quick_startup(int use_digital, int use_midi, uint32_t output_rate, int32_t output_bits,
                      int32_t output_channels);
// Loads a RIFF WAVE or extended-MIDI file and starts it; null when it
// cannot be read or played. `loop_count` 0 plays for ever; `wait` is
// ignored.
HAUDIO AIL_quick_load_and_play(const char* file_name, uint32_t loop_count, int32_t wait);
int AIL_quick_status(HAUDIO audio);
void AIL_quick_unload(HAUDIO audio);
void AIL_quick_shutdown();

// --- digital samples ---------------------------------------------------

// Back to defaults: nothing to play, volume 127, centre pan, played once.
void AIL_init_sample(HSAMPLE sample);
// Takes a RIFF WAVE image (PCM, 8 or 16 bit, mono or stereo) held in kit
// memory; 0 when refused (AIL_last_error says why). `block` is ignored.
int AIL_set_sample_file(HSAMPLE sample, const void* file_image, int32_t block);
// 0 loops for ever; n plays n times.
void AIL_set_sample_loop_count(HSAMPLE sample, int32_t count);
int32_t AIL_sample_loop_count(HSAMPLE sample);
void AIL_set_sample_volume(HSAMPLE sample, int32_t volume);  // 0..127
void AIL_set_sample_pan(HSAMPLE sample, int32_t pan);        // 0 left, 64 centre, 127 right
int32_t AIL_sample_volume(HSAMPLE sample);
int32_t AIL_sample_pan(HSAMPLE sample);
void AIL_set_sample_playback_rate(HSAMPLE sample, int32_t rate);
int32_t AIL_sample_playback_rate(HSAMPLE sample);
void AIL_start_sample(HSAMPLE sample);
void AIL_stop_sample(HSAMPLE sample);
void AIL_resume_sample(HSAMPLE sample);
void AIL_end_sample(HSAMPLE sample);
uint32_t AIL_sample_status(HSAMPLE sample);
// Length and playing position of the sample's sound in milliseconds (both
// 0 without a sound); setting a position beyond the end ends the sample.
void AIL_sample_ms_position(HSAMPLE sample, int32_t* total_ms, int32_t* current_ms);
void AIL_set_sample_ms_position(HSAMPLE sample, int32_t ms);

// --- movie sound tracks ------------------------------------------------

// Each digital driver keeps one voice for the movie kit's sound tracks
// beside its eight sample handles, so that a movie is heard while the game
// holds all eight. Null when the driver is null or the voice is taken;
// AIL_release_sample_handle gives it back. The driver's voices go with
// AIL_shutdown: a movie is closed before the kit shuts down.
HSAMPLE AIL_allocate_movie_sample_handle(HDIGDRIVER driver);

// --- sequences ---------------------------------------------------------

// Takes sequence `number` of an extended-MIDI image held in kit memory;
// 0 when refused (AIL_last_error says why).
int AIL_init_sequence(HSEQUENCE sequence, const void* file_image, int32_t number);
// 0 loops for ever; n plays n times.
void AIL_set_sequence_loop_count(HSEQUENCE sequence, int32_t count);
// 0..127; `ms` is the time to reach it (the kit sets it at once).
void AIL_set_sequence_volume(HSEQUENCE sequence, int32_t volume, int32_t ms);
void AIL_start_sequence(HSEQUENCE sequence);
void AIL_stop_sequence(HSEQUENCE sequence);
void AIL_resume_sequence(HSEQUENCE sequence);
void AIL_end_sequence(HSEQUENCE sequence);
uint32_t AIL_sequence_status(HSEQUENCE sequence);

// --- memory and files --------------------------------------------------

// Allocates a zero-filled block of kit memory that stays resident while
// sounds play from it; null when none is available.
void* AIL_mem_alloc_lock(uint32_t size);

// Releases a block of AIL_mem_alloc_lock or AIL_file_read; null allowed.
void AIL_mem_free_lock(void* block);

// Reads the whole file into dest, or, when dest is null, into a block
// the kit allocates (released with AIL_mem_free_lock). Returns the data,
// or null when the file cannot be read. A caller that gives dest makes
// it large enough (AIL_file_size).
void* AIL_file_read(const char* filename, void* dest);
// Size in bytes, -1 when the file cannot be read.
int32_t AIL_file_size(const char* filename);
