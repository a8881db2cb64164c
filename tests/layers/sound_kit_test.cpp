// The sound kit: drivers from their settings files, the sample handles,
// the mixer's output for known samples, loops, pauses and rates, the
// WAVE and extended-MIDI readers' refusals, and a sequence played by the
// synthesizer, whose instruments stay loaded while the songs share them.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "kits/sound/wav_image.h"
#include "kits/sound/xmidi_image.h"
#include "sound_kit_fixture.h"

namespace {

// Takes the even entries of the interleaved mix, one for each frame; right() takes the odd ones.
std::vector<int16_t> left(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> out;
    for (std::size_t i = 0; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

std::vector<int16_t> right(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> out;
    for (std::size_t i = 1; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

bool silent(const std::vector<int16_t>& v)
{
    return std::all_of(v.begin(), v.end(), [](int16_t s) { return s == 0; });
}

// Overwrites four bytes in place, low byte first, as RIFF fields are stored. The string must
// already reach at + 4.
void set_le32(std::string& bytes, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(v >> (8 * i));
}

void set_le16(std::string& bytes, std::size_t at, uint16_t v)
{
    bytes[at] = static_cast<char>(v);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

// Two notes end to end on channel 0: the first from tick 0 for 30 ticks, the second a fifth higher
// from tick 30, so the song is 60 ticks long. Another program changes the instrument, another
// first key only the pitch.
xmidi_song two_notes(uint8_t program = 0, uint8_t first_key = 60)
{
    xmidi_song song;
    song.channels = {{0, program, 127, 64}};
    song.notes = {{0, 30, 0, first_key, 110}, {30, 30, 0, static_cast<uint8_t>(first_key + 7), 110}};
    return song;
}

// Bytes this process has read from files so far, as the system counts
// them; -1 where it does not tell.
long long bytes_read()
{
    // The file is a list of name and value pairs. Where it does not exist the first extraction
    // fails, the loop body never runs and -1 is returned.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return -1;
}

}  // namespace

TEST_F(sound_kit_test, drivers_install_from_their_settings_files)
{
    HDIGDRIVER dig;
    HMDIDRIVER mdi;
    // With no settings file in the folder the result is its own code, distinct from the failure of
    // a file that names a bad driver. The handle starts uninitialised, so the null check below
    // shows that a failed install clears it.
    EXPECT_EQ(AIL_install_DIG_INI(&dig), AIL_NO_INI_FILE);
    EXPECT_EQ(AIL_install_MDI_INI(&mdi), AIL_NO_INI_FILE);
    EXPECT_EQ(dig, nullptr);

    write_file("DIG.INI", driver_ini_text("Card", "ABSENT.DIG", {}));
    EXPECT_EQ(AIL_install_DIG_INI(&dig), AIL_INIT_FAILURE);
    EXPECT_STREQ(AIL_last_error(), "driver 'ABSENT.DIG' not found");

    // The image is well formed but is a synthesizer's, so the name's .DIG ending is not enough for
    // a digital install.
    write_file("WRONG.DIG", driver_image_bytes(true, "Synth", {}));
    write_file("DIG.INI", driver_ini_text("Card", "WRONG.DIG", {}));
    EXPECT_EQ(AIL_install_DIG_INI(&dig), AIL_INIT_FAILURE);

    write_file("JUNK.DIG", "not a driver at all");
    write_file("DIG.INI", driver_ini_text("Card", "junk.dig", {}));
    EXPECT_EQ(AIL_install_DIG_INI(&dig), AIL_INIT_FAILURE);

    // Images are found in the driver folder, names without regard to case.
    std::filesystem::create_directory("drivers");
    write_file("drivers/hostwave.dig", driver_image_bytes(false, "Host digital audio", {}));
    write_file("DIG.INI", driver_ini_text("Host digital audio", "HOSTWAVE.DIG", {0x220, 7, 1, 5}));
    // Only the image is looked for in this folder; DIG.INI itself still lies in the current one.
    AIL_set_driver_directory("drivers");
    EXPECT_EQ(AIL_install_DIG_INI(&dig), AIL_INIT_SUCCESS);
    EXPECT_NE(dig, nullptr);

    ail_ini ini;
    ASSERT_TRUE(AIL_API_read_INI(&ini, "DIG.INI"));
    EXPECT_STREQ(ini.device_name, "Host digital audio");
    EXPECT_STREQ(ini.driver_name, "HOSTWAVE.DIG");
    EXPECT_EQ(ini.io.io_address, 0x220);
    EXPECT_EQ(ini.io.irq, 7);
    EXPECT_EQ(ini.io.dma_8_bit, 1);
    EXPECT_EQ(ini.io.dma_16_bit, 5);
    EXPECT_FALSE(AIL_API_read_INI(&ini, "NONE.INI"));
}

// Settings files whose lines end in CR LF, LF alone or CR alone install
// their drivers and read alike.
TEST_F(sound_kit_test, settings_files_read_with_any_line_end)
{
    write_drivers();
    const std::string dig = driver_ini_text("Host digital audio", "HOSTWAVE.DIG", {0x220, 7, 1, 5});
    const std::string mdi = driver_ini_text("Host wavetable synthesizer", "HOSTSYN.MDI", {0x330, -1, -1, -1});
    // Rewrites each CR LF as the given line end. The search goes on past the text just put in,
    // because otherwise replacing CR LF with itself would find the same place for ever.
    const auto ending = [](std::string text, const std::string& end) {
        for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
            text.replace(at, 2, end);
        return text;
    };
    struct file_case {
        const char* name;
        const std::string* text;
        const char* device;
        const char* driver;
        ail_io_parms io;
    };
    const file_case files[] = {
        {"DIG.INI", &dig, "Host digital audio", "HOSTWAVE.DIG", {0x220, 7, 1, 5, {}}},
        {"MDI.INI", &mdi, "Host wavetable synthesizer", "HOSTSYN.MDI", {0x330, -1, -1, -1, {}}},
    };
    for (const char* end : {"\r\n", "\n", "\r"}) {
        for (const file_case& f : files) {
            // The label comes from the characters: a leading LF is LF alone, and a second
            // character that is not the terminator means CR LF.
            SCOPED_TRACE(std::string(f.name) + (end[0] == '\n' ? " LF" : end[1] ? " CR LF" : " CR"));
            write_file(f.name, ending(*f.text, end));
            ail_ini ini;
            ASSERT_TRUE(AIL_API_read_INI(&ini, f.name));
            EXPECT_STREQ(ini.device_name, f.device);
            EXPECT_STREQ(ini.driver_name, f.driver);
            EXPECT_EQ(ini.io.io_address, f.io.io_address);
            EXPECT_EQ(ini.io.irq, f.io.irq);
            EXPECT_EQ(ini.io.dma_8_bit, f.io.dma_8_bit);
            EXPECT_EQ(ini.io.dma_16_bit, f.io.dma_16_bit);
        }
        HDIGDRIVER dig_driver;
        HMDIDRIVER mdi_driver;
        EXPECT_EQ(AIL_install_DIG_INI(&dig_driver), AIL_INIT_SUCCESS) << AIL_last_error();
        EXPECT_EQ(AIL_install_MDI_INI(&mdi_driver), AIL_INIT_SUCCESS) << AIL_last_error();
        // Gives the next line end a newly started kit, so its installs do not build on this
        // round's drivers. The last start is matched by the shutdown in TearDown.
        AIL_shutdown();
        AIL_startup();
    }
}

// A line longer than 255 bytes is one line, cut there: its rest is never
// read as the next line. The last line needs no line end.
TEST_F(sound_kit_test, settings_lines_too_long_and_unended)
{
    // "DEVICE " and 248 letters make exactly 255 bytes, so "DRIVER B.DIG" starts right at the cut.
    // A reader that took the rest for a new line would report B.DIG as the driver. The lone CR
    // ends the long line, and IRQ 5 ends with the file.
    write_file("DIG.INI", "DEVICE " + std::string(248, 'x') + "DRIVER B.DIG\rIRQ 5");
    ail_ini ini;
    ASSERT_TRUE(AIL_API_read_INI(&ini, "DIG.INI"));
    // The name is cut a second time to fit its field, with room kept for the terminator.
    EXPECT_EQ(std::string(ini.device_name), std::string(sizeof ini.device_name - 1, 'x'));
    EXPECT_STREQ(ini.driver_name, "");
    EXPECT_EQ(ini.io.irq, 5);
    // A long comment is a comment to its end; the next line is read.
    write_file("DIG.INI", "; " + std::string(253, 'c') + "IRQ 7\r\nDRIVER B.DIG\r\n");
    ASSERT_TRUE(AIL_API_read_INI(&ini, "DIG.INI"));
    EXPECT_EQ(ini.io.irq, -1);
    EXPECT_STREQ(ini.driver_name, "B.DIG");
}

// The Windows library opens its drivers by device number, with no
// settings file in the folder.
TEST_F(sound_kit_test, drivers_open_by_device_number)
{
    HMDIDRIVER mdi;
    // A refused device number also sets the handle to null, though it was uninitialised before the
    // call.
    EXPECT_EQ(AIL_midiOutOpen(&mdi, nullptr, 1), AIL_DEVICE_REFUSED);
    EXPECT_EQ(mdi, nullptr);
    for (int32_t device : {AIL_MIDI_MAPPER, 0}) {
        EXPECT_EQ(AIL_midiOutOpen(&mdi, nullptr, device), AIL_DEVICE_OPENED) << device;
        EXPECT_NE(AIL_allocate_sequence_handle(mdi), nullptr) << device;
    }

    // The fields must agree with each other: 2 channels of 16 bits make a block of 4 bytes, and
    // 22,050 blocks a second make 88,200 bytes. Two of the refused rows below break just one of
    // these sums.
    const ail_pcm_format good{AIL_WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    struct row {
        const char* what;
        int32_t device;
        ail_pcm_format format;
        int result;
    } rows[] = {
        {"the game's format", 0, good, AIL_DEVICE_OPENED},
        {"8-bit mono", 0, {AIL_WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8}, AIL_DEVICE_OPENED},
        {"another device", 1, good, AIL_DEVICE_REFUSED},
        {"not PCM", 0, {2, 2, 22050, 88200, 4, 16}, AIL_DEVICE_REFUSED},
        {"24-bit", 0, {AIL_WAVE_FORMAT_PCM, 2, 22050, 132300, 6, 24}, AIL_DEVICE_REFUSED},
        {"block that does not match", 0, {AIL_WAVE_FORMAT_PCM, 2, 22050, 88200, 2, 16}, AIL_DEVICE_REFUSED},
        {"rate that does not match", 0, {AIL_WAVE_FORMAT_PCM, 2, 22050, 44100, 4, 16}, AIL_DEVICE_REFUSED},
        {"rate out of range", 0, {AIL_WAVE_FORMAT_PCM, 1, 4000, 4000, 1, 8}, AIL_DEVICE_REFUSED},
    };
    for (const row& r : rows) {
        // Declared anew and left uninitialised for each row, so the null check shows that a
        // refusal writes the handle.
        HDIGDRIVER dig;
        EXPECT_EQ(AIL_waveOutOpen(&dig, nullptr, r.device, &r.format), r.result) << r.what;
        EXPECT_EQ(dig != nullptr, r.result == AIL_DEVICE_OPENED) << r.what;
    }
    HDIGDRIVER dig;
    // A missing format is refused rather than replaced by a default.
    EXPECT_EQ(AIL_waveOutOpen(&dig, nullptr, 0, nullptr), AIL_DEVICE_REFUSED);
}

TEST_F(sound_kit_test, eight_sample_handles_and_one_sequence_handle)
{
    install();
    for (HSAMPLE s : samples_) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
    }
    // install() has taken every handle there is, so one more of either kind gives null.
    EXPECT_EQ(AIL_allocate_sample_handle(dig_), nullptr);
    EXPECT_EQ(AIL_allocate_sequence_handle(mdi_), nullptr);
    AIL_release_sample_handle(samples_[3]);
    EXPECT_EQ(AIL_sample_status(samples_[3]), AIL_STATUS_FREE);
    // The released handle is the only free one, so the same handle must come back.
    EXPECT_EQ(AIL_allocate_sample_handle(dig_), samples_[3]);
}

TEST_F(sound_kit_test, mixer_output_of_known_samples)
{
    install();
    // The values include both 16-bit extremes and small odd numbers, so any scaling, rounding or
    // clipping on the way through the mixer would show.
    const std::vector<int16_t> values = {0, 1000, -1000, 32767, -32768, 12345, -2, 7};
    HSAMPLE s = samples_[0];
    AIL_init_sample(s);
    ASSERT_TRUE(AIL_set_sample_file(s, kit_copy(wav16(values)), 0));
    AIL_start_sample(s);
    std::vector<int16_t> out = pull(10);
    // Full volume, centre pan, the output rate: every value as it is.
    std::vector<int16_t> expected = values;
    // Ten frames are pulled from eight values; the last two are silence, and reaching them marks
    // the sample done.
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(left(out), expected);
    EXPECT_EQ(right(out), expected);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);

    // Half the rate: every second frame lies half way between two values.
    AIL_init_sample(s);
    // Each value spans two output frames: 0 and 1000 give 500 between them, and 1000 and -1000
    // give 0. The last value has no successor to blend with, so it is held for its second frame
    // before silence.
    AIL_set_sample_file(s, kit_copy(wav16({0, 1000, -1000}, 11025)), 0);
    AIL_start_sample(s);
    EXPECT_EQ(left(pull(7)), (std::vector<int16_t>{0, 500, 1000, 0, -1000, -1000, 0}));

    // Far right: the left side falls silent, the right keeps its level.
    AIL_init_sample(s);
    AIL_set_sample_file(s, kit_copy(wav16({4000, -4000})), 0);
    // The right side stays at 4000 and is not raised, so panning only takes level away from the
    // far side.
    AIL_set_sample_pan(s, 127);
    AIL_start_sample(s);
    out = pull(2);
    EXPECT_EQ(left(out), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(right(out), (std::vector<int16_t>{4000, -4000}));

    // 8-bit stereo: each channel on its own side.
    AIL_init_sample(s);
    // 8-bit samples are unsigned around 128, so only multiples of 256 survive the trip exactly:
    // 256 is stored as 129, -512 as 126 and 32512 as 255.
    AIL_set_sample_file(s, kit_copy(wav_bytes(22050, 8, 2, {256, -512, 0, 32512})), 0);
    AIL_start_sample(s);
    out = pull(2);
    // Compared without splitting the sides, so this also checks the order of left and right within
    // each frame.
    EXPECT_EQ(out, (std::vector<int16_t>{256, -512, 0, 32512}));

    // Two voices add up and clip; a zero master volume silences them.
    AIL_init_sample(s);
    AIL_init_sample(samples_[1]);
    AIL_set_sample_file(s, kit_copy(wav16({30000, 100})), 0);
    AIL_set_sample_file(samples_[1], kit_copy(wav16({30000, 100})), 0);
    AIL_start_sample(s);
    AIL_start_sample(samples_[1]);
    // 30000 + 30000 = 60000 is held at 32767 and does not wrap to a negative value, while 100 +
    // 100 = 200 passes unchanged.
    EXPECT_EQ(left(pull(2)), (std::vector<int16_t>{32767, 200}));
    AIL_set_digital_master_volume(dig_, 0);
    // The sample had played to its end; starting it again takes it from the top, so without the
    // zero volume this pull would not be silent.
    AIL_start_sample(s);
    EXPECT_TRUE(silent(pull(2)));
}

TEST_F(sound_kit_test, loops_pauses_and_rates)
{
    install();
    HSAMPLE s = samples_[2];
    void* image = kit_copy(wav16({100, 200, 300, 400}));
    AIL_init_sample(s);
    AIL_set_sample_file(s, image, 0);
    // The count is the total number of plays, not of repeats: 3 gives 12 frames from 4 values,
    // then silence.
    AIL_set_sample_loop_count(s, 3);
    AIL_start_sample(s);
    std::vector<int16_t> l = left(pull(14));
    EXPECT_EQ(l, (std::vector<int16_t>{100, 200, 300, 400, 100, 200, 300, 400, 100, 200, 300, 400, 0, 0}));
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);

    // A count of 0 loops without end.
    AIL_set_sample_loop_count(s, 0);
    AIL_start_sample(s);
    // 1001 frames are 250 rounds of 4 and one more, so the next frame is the second value, 200.
    pull(1001);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_PLAYING);
    EXPECT_EQ(left(pull(1))[0], 200);  // frame 1001 of a 4-frame loop
    AIL_stop_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_STOPPED);
    // The position must not move while the sample is stopped: 50 frames go by here, and the sample
    // still resumes at 300, the value after the last one heard.
    EXPECT_TRUE(silent(pull(50)));
    AIL_resume_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_PLAYING);
    EXPECT_EQ(left(pull(1))[0], 300);  // on from where it stopped
    AIL_end_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
    // Ending differs from stopping: a sample that is done stays done, and resuming does not bring
    // it back.
    AIL_resume_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);

    // Twice the rate: a 100-frame sample is done after 50 output frames.
    AIL_init_sample(s);
    AIL_set_sample_file(s, kit_copy(wav16(std::vector<int16_t>(100, 5))), 0);
    EXPECT_EQ(AIL_sample_playback_rate(s), 22050);
    AIL_set_sample_playback_rate(s, 44100);
    AIL_start_sample(s);
    // 49 output frames use up 98 of the 100 source frames, so the sample is still playing. The
    // next two go past its end.
    pull(49);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_PLAYING);
    pull(2);
    EXPECT_EQ(AIL_sample_status(s), AIL_STATUS_DONE);
}

TEST_F(sound_kit_test, malformed_samples_are_refused)
{
    // The undamaged image has a 44-byte header, and the cases patch it by offset: RIFF size at 4,
    // format chunk size at 16, format tag at 20, channels at 22, rate at 24, block size at 32,
    // bits at 34 and data size at 40.
    const std::string good = wav16({1, 2, 3, 4});
    struct damage {
        const char* what;
        void (*apply)(std::string&);
        const char* message;
    };
    const damage cases[] = {
        {"not RIFF", [](std::string& b) { b[0] = 'X'; }, "not a RIFF WAVE file"},
        {"too short", [](std::string& b) { b.resize(10); }, "not a RIFF WAVE file"},
        {"RIFF size past the end", [](std::string& b) { set_le32(b, 4, 1000); },
         "RIFF size runs past the end of the file"},
        {"data past the end", [](std::string& b) { set_le32(b, 40, 0x7FFFFFF0); },
         "chunk 'data' runs past the end of the file"},
        {"format too short", [](std::string& b) { set_le32(b, 16, 8); }, "format chunk too short"},
        {"compressed", [](std::string& b) { set_le16(b, 20, 2); }, "not PCM data"},
        {"six channels", [](std::string& b) { set_le16(b, 22, 6); }, "only mono and stereo samples play"},
        {"24 bits", [](std::string& b) { set_le16(b, 34, 24); }, "only 8- and 16-bit samples play"},
        {"rate zero", [](std::string& b) { set_le32(b, 24, 0); }, "sample rate out of range"},
        {"block size", [](std::string& b) { set_le16(b, 32, 3); }, "block size does not match the format"},
        {"no data",
         [](std::string& b) {
             // Cuts the image just before the data chunk. The RIFF size is then set to 36 - 8 = 28
             // to match, or the size check would refuse the image first and the missing chunk
             // would not be reached.
             b.resize(36);
             set_le32(b, 4, 28);
         },
         "no data chunk"},
        {"data first", [](std::string& b) { std::memcpy(&b[12], "data", 4); },
         "data chunk before the format chunk"},
    };
    for (const damage& d : cases) {
        // Each case damages its own copy, so the faults do not add up and the message belongs to
        // one of them.
        std::string bytes = good;
        d.apply(bytes);
        wav_sound sound;
        std::string error;
        EXPECT_FALSE(wav_parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sound, error))
            << d.what;
        EXPECT_EQ(error, d.message) << d.what;
    }

    install();
    AIL_init_sample(samples_[0]);
    std::string bytes = good;
    // The same damage is now sent through the library call, which must refuse it and pass on the
    // parser's message.
    set_le16(bytes, 34, 24);
    EXPECT_FALSE(AIL_set_sample_file(samples_[0], kit_copy(bytes), 0));
    EXPECT_STREQ(AIL_last_error(), "only 8- and 16-bit samples play");
    // An image outside kit memory has no known end: refused.
    EXPECT_FALSE(AIL_set_sample_file(samples_[0], good.data(), 0));
    EXPECT_STREQ(AIL_last_error(), "sample image is not in kit memory");
    // Starting a handle whose image was refused leaves it done, with nothing to play.
    AIL_start_sample(samples_[0]);
    EXPECT_EQ(AIL_sample_status(samples_[0]), AIL_STATUS_DONE);

    // A file read by the kit is kit memory.
    write_file("BEEP.WAV", good);
    void* data = AIL_file_read("BEEP.WAV", nullptr);
    EXPECT_TRUE(AIL_set_sample_file(samples_[0], data, 0));
    EXPECT_EQ(AIL_file_size("BEEP.WAV"), static_cast<int32_t>(good.size()));
    // The sample lets go of the image before its memory is released. This block did not come from
    // kit_copy, so tear-down would not free it.
    AIL_end_sample(samples_[0]);
    AIL_mem_free_lock(data);
}

TEST_F(sound_kit_test, extended_midi_reader)
{
    const std::string image = xmidi_bytes(two_notes());
    std::vector<xmidi_event> events;
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
    ASSERT_TRUE(xmidi_read(bytes, image.size(), 0, events, error)) << error;
    // Set-up, then each note on with its off made from its duration.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].bytes, (std::vector<uint8_t>{0xC0, 0}));
    EXPECT_EQ(events[3].time, 0u);
    EXPECT_EQ(events[3].bytes, (std::vector<uint8_t>{0x90, 60, 110}));
    EXPECT_EQ(events[4].time, 30u);
    EXPECT_EQ(events[4].bytes, (std::vector<uint8_t>{0x80, 60, 0}));  // off before the next on
    EXPECT_EQ(events[5].bytes, (std::vector<uint8_t>{0x90, 67, 110}));
    EXPECT_EQ(events[6].time, 60u);
    // Sequences are counted from 0 and the image holds one, so index 1 is refused.
    EXPECT_FALSE(xmidi_read(bytes, image.size(), 1, events, error));
    EXPECT_EQ(error, "no such sequence");

    // The damaged copies are cut and patched relative to this tag: its four letters are followed
    // by a four-byte size, high byte first, and the events start at evnt + 8.
    const std::size_t evnt = image.find("EVNT");
    struct damage {
        const char* what;
        std::string bytes;
        const char* message;
    };
    std::string cut_note = image;
    // The cut falls among the events, yet the message names the outer 'CAT ' chunk, because its
    // size is checked before the chunks inside it are read.
    cut_note.resize(evnt + 8 + 12);  // stops inside the first note's set-up
    std::string big_chunk = image;
    // Sets the top byte of the chunk's size, which then claims over two thousand million bytes.
    big_chunk[evnt + 4] = 0x7F;
    std::string high_data = image;
    // Finds the first note-on status byte and changes the key after it to 0xC0. Data bytes in MIDI
    // must be below 0x80.
    high_data[image.find('\x90', evnt) + 1] = static_cast<char>(0xC0);
    std::string no_events = image;
    std::memcpy(&no_events[evnt], "EVNX", 4);
    const damage cases[] = {
        {"empty", "", "not an extended-MIDI file"},
        {"other file", "RIFF....WAVEfmt ", "not an extended-MIDI file"},
        {"cut short", cut_note, "chunk 'CAT ' runs past the end of the file"},
        {"chunk past the end", big_chunk, "chunk 'EVNT' runs past the end of the file"},
        {"data byte", high_data, "data byte out of range"},
        {"no events", no_events, "no 'EVNT' chunk"},
    };
    for (const damage& d : cases) {
        EXPECT_FALSE(
            xmidi_read(reinterpret_cast<const uint8_t*>(d.bytes.data()), d.bytes.size(), 0, events, error))
            << d.what;
        EXPECT_EQ(error, d.message) << d.what;
    }
}

TEST_F(sound_kit_test, two_notes_sound_through_the_synthesizer)
{
    install();
    ASSERT_TRUE(AIL_init_sequence(sequence_, kit_copy(xmidi_bytes(two_notes())), 0)) << AIL_last_error();
    AIL_start_sequence(sequence_);
    EXPECT_EQ(AIL_sequence_status(sequence_), AIL_STATUS_PLAYING);
    const std::vector<int16_t> first = pull(11025);  // the first note
    // The peak is taken over both sides, as the mix is still interleaved.
    const int loudest = *std::max_element(first.begin(), first.end());
    EXPECT_GT(loudest, 500);
    // The song lasts half a second, then its notes' release dies away.
    pull(3 * 22050);
    EXPECT_EQ(AIL_sequence_status(sequence_), AIL_STATUS_DONE);
    EXPECT_TRUE(silent(pull(100)));

    // Looping for ever, paused, and at volume 0.
    AIL_set_sequence_loop_count(sequence_, 0);
    AIL_start_sequence(sequence_);
    // Five seconds are ten times the length of the song, so only a looping sequence can still be
    // playing.
    pull(5 * 22050);
    EXPECT_EQ(AIL_sequence_status(sequence_), AIL_STATUS_PLAYING);
    AIL_stop_sequence(sequence_);
    EXPECT_TRUE(silent(pull(1000)));
    // The volume is set after resuming, so the silence that follows comes from the volume and not
    // from the pause.
    AIL_resume_sequence(sequence_);
    AIL_set_sequence_volume(sequence_, 0, 0);
    EXPECT_TRUE(silent(pull(1000)));
    AIL_end_sequence(sequence_);
    EXPECT_EQ(AIL_sequence_status(sequence_), AIL_STATUS_DONE);

    // The length is given because the text holds zero bytes; without it the string would end after
    // "FORM". The result is a well-formed chunk with no sequence after it.
    EXPECT_FALSE(AIL_init_sequence(sequence_, kit_copy(std::string("FORM\0\0\0\4XDIR", 12)), 0));
    EXPECT_STREQ(AIL_last_error(), "not an extended-MIDI file");
}

TEST_F(sound_kit_test, instruments_stay_loaded_while_the_songs_share_them)
{
    if (bytes_read() < 0)
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    install();
    // Loads a song, loops it without end and mixes one second of it. That is longer than the
    // half-second song, so both notes have been started before anything is measured.
    const auto play = [&](const xmidi_song& song) {
        ASSERT_TRUE(AIL_init_sequence(sequence_, kit_copy(xmidi_bytes(song)), 0)) << AIL_last_error();
        AIL_set_sequence_loop_count(sequence_, 0);
        AIL_start_sequence(sequence_);
        pull(22050);
    };
    // This first song loads instrument 0 before the counting starts, so its own reading is not
    // part of any case.
    play(two_notes());
    // An instrument's patch is read from its file when it is loaded: only
    // a song with an instrument the one before lacks reads one. Reading
    // the count itself takes a few hundred bytes; a patch is far larger.
    constexpr long long some_patch = 16384;
    // The cases run in order and each starts from the song the one before left playing. The third
    // changes only the keys, to 48 and 55, and must read nothing; the last changes the program to
    // 48 and must read a patch.
    const struct {
        const char* what;
        std::function<void()> act;
        bool reads_patches;
    } cases[] = {
        {"the song loops", [&] { pull(3 * 22050); }, false},
        {"the song starts again from the top",
         [&] {
             AIL_start_sequence(sequence_);
             pull(22050);
         },
         false},
        {"another song on the same instrument", [&] { play(two_notes(0, 48)); }, false},
        {"a song on another instrument", [&] { play(two_notes(48)); }, true},
    };
    for (const auto& c : cases) {
        const long long before = bytes_read();
        c.act();
        // Checked both ways: a case that should read nothing must stay below the threshold, and
        // the new instrument must go above it, which shows that the count does notice a patch
        // being read.
        EXPECT_EQ(bytes_read() - before > some_patch, c.reads_patches) << c.what;
        EXPECT_EQ(AIL_sequence_status(sequence_), AIL_STATUS_PLAYING) << c.what;
    }
}

TEST_F(sound_kit_test, a_refused_song_ends_the_one_playing)
{
    install();
    ASSERT_TRUE(AIL_init_sequence(sequence_, kit_copy(xmidi_bytes(two_notes())), 0)) << AIL_last_error();
    AIL_set_sequence_loop_count(sequence_, 0);
    AIL_start_sequence(sequence_);
    // Shows that the song is heard before the refusal, so the silence checked later means
    // something.
    EXPECT_FALSE(silent(pull(11025)));

    // Twenty bytes keep the first chunk's header but not all of its contents, so reading stops at
    // 'FORM'.
    EXPECT_FALSE(AIL_init_sequence(sequence_, kit_copy(xmidi_bytes(two_notes()).substr(0, 20)), 0));
    EXPECT_STREQ(AIL_last_error(), "chunk 'FORM' runs past the end of the file");
    // The old song does not play on after a failed load: the handle is done at once, and even the
    // release of its notes is not heard.
    EXPECT_EQ(AIL_sequence_status(sequence_), AIL_STATUS_DONE);
    EXPECT_TRUE(silent(pull(1000)));
    // Nothing is left to start again.
    AIL_start_sequence(sequence_);
    // The earlier song is not kept for a later start, unlike one that ended by itself or through
    // AIL_end_sequence without a refused load.
    EXPECT_EQ(AIL_sequence_status(sequence_), AIL_STATUS_DONE);
    EXPECT_TRUE(silent(pull(1000)));
}
