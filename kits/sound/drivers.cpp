// Start-up and shut-down, preferences, driver settings files and the
// installation of drivers from them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/text_lines.h"
#include "host/data_files.h"
#include "kits/sound/driver_image.h"
#include "kits/sound/kit_state.h"
#include "kits/sound/synth.h"

namespace {

// The longest line of a settings file read as one.
constexpr std::size_t INI_LINE_LENGTH = 255;

// Pairs of preference number and starting value, written over an array of zeros; a preference not
// listed here starts at 0.
constexpr int32_t default_preferences[][2] = {
    {AIL_PREF_DIGITAL_RATE, 22050},
    {AIL_PREF_MIDI_SYNTH, 1},
    {AIL_PREF_MIDI_SHARES_MIXER, 1},
    {AIL_PREF_DETECT_HARDWARE, 1},
};

// Cuts text that does not fit and still terminates it: with room for 4, "ABCDE" becomes "ABC".
void copy_text(char* to, std::size_t room, const char* text) { std::snprintf(to, room, "%s", text); }

// A value of a settings line: "-1", decimal, or hexadecimal with a
// trailing 'h'.
int16_t ini_number(const char* text, bool hex)
{
    char* end;
    // The base comes from the key's kind and not from the trailing 'h', at which strtol simply
    // stops: "220h" and "220" both give 544 when read as hexadecimal. Text without digits gives 0.
    const long value = std::strtol(text, &end, text[0] == '-' ? 10 : (hex ? 16 : 10));
    return static_cast<int16_t>(value);
}

// Reads the settings file and the image it names; fills the record.
int install_from_ini(const char* ini_name, driver_kind kind, ail_ini& ini)
{
    sound_kit& k = kit();
    const std::string ini_path = kit_find_file("", ini_name);
    if (ini_path.empty() || !AIL_API_read_INI(&ini, ini_path.c_str())) {
        k.last_error = std::string(ini_name) + " not found";
        return AIL_NO_INI_FILE;
    }
    // The user's choice of none, where an installed game's file lies beneath.
    if (ini.driver_name[0] == 0) {
        k.last_error = std::string(ini_name) + " names no driver";
        return AIL_INIT_FAILURE;
    }
    // The driver directory is tried first, then the current folder.
    std::string path = kit_find_file(k.driver_directory, ini.driver_name);
    if (path.empty())
        path = kit_find_file("", ini.driver_name);
    std::vector<uint8_t> bytes;
    if (path.empty() || !kit_read_file(path, bytes)) {
        k.last_error = std::string("driver '") + ini.driver_name + "' not found";
        return AIL_INIT_FAILURE;
    }
    driver_image image;
    std::string error;
    if (!driver_image_parse(bytes.data(), bytes.size(), image, error)) {
        k.last_error = std::string(ini.driver_name) + ": " + error;
        return AIL_INIT_FAILURE;
    }
    // The kind comes from the image's signature, so a MIDI driver named in DIG.INI is refused here
    // whatever its file is called.
    if (image.kind != kind) {
        k.last_error = std::string(ini.driver_name) + ": a driver of the other kind";
        return AIL_INIT_FAILURE;
    }
    return AIL_INIT_SUCCESS;
}

}  // namespace

int AIL_startup()
{
    sound_kit& k = kit();
    // A repeated start returns before the reset below, so the preferences and the directory set
    // since the first one survive.
    if (k.started)
        return 1;
    k.preferences.fill(0);
    for (const auto& [number, value] : default_preferences)
        k.preferences[number] = value;
    // The directory is emptied by the first start, so it has to be set after it.
    k.driver_directory.clear();
    k.last_error.clear();
    k.started = true;
    return 1;
}

void AIL_shutdown()
{
    sound_kit& k = kit();
    kit_output_close();
    std::lock_guard<std::mutex> guard(k.lock);
    // The songs are closed while the synthesizer still runs, and the records that hold their
    // pointers go last.
    if (k.mdi)
        for (ail_sequence& q : k.mdi->sequences)
            synth_close(q.synth);
    synth_stop();
    k.dig.reset();
    k.mdi.reset();
    k.started = false;
}

void AIL_set_driver_directory(const char* directory) { kit().driver_directory = directory ? directory : ""; }

int32_t AIL_set_preference(uint32_t number, int32_t value)
{
    // A number out of range changes nothing, and its result of 0 looks the same as an old value of
    // 0.
    if (number >= AIL_PREFERENCE_COUNT)
        return 0;
    const int32_t old = kit().preferences[number];
    kit().preferences[number] = value;
    return old;
}

// The pointer leads into the kit's own string, so copy the text before another call can change it.
const char* AIL_last_error() { return kit().last_error.c_str(); }

int AIL_API_read_INI(ail_ini* record, const char* file_name)
{
    if (!record || !file_name)
        return 0;
    std::FILE* f = host_fopen(file_name, "r");
    if (!f)
        return 0;
    *record = ail_ini{};
    // A resource the file does not mention stays at -1 and not at 0, which could be a real
    // setting.
    record->io = {-1, -1, -1, -1, {0, 0, 0, 0}};
    // Lines end in CR LF, LF or CR; each is read whole, and one longer
    // than 255 bytes is cut there, the rest of it dropped.
    std::string piece;
    while (text_stream_piece(f, piece)) {
        char line[INI_LINE_LENGTH + 1];
        copy_text(line, sizeof line, piece.c_str());
        char* key = line + std::strspn(line, " \t");
        if (*key == ';' || *key == 0)
            continue;
        // Splits the line in place: "IO_ADDR  220h " ends up as the key "IO_ADDR" and the value
        // "220h". A key that stands alone gets an empty value, because the pointer then stays on
        // the line's final NUL.
        char* value = key + std::strcspn(key, " \t");
        if (*value)
            *value++ = 0;
        value += std::strspn(value, " \t");
        for (char* end = value + std::strlen(value); end > value && (end[-1] == ' ' || end[-1] == '\t');)
            *--end = 0;
        // Keys match in either case and unknown ones are passed over. When a key is repeated, its
        // last line wins.
        if (strcasecmp(key, "DEVICE") == 0)
            copy_text(record->device_name, sizeof record->device_name, value);
        else if (strcasecmp(key, "DRIVER") == 0)
            copy_text(record->driver_name, sizeof record->driver_name, value);
        else if (strcasecmp(key, "IO_ADDR") == 0)
            record->io.io_address = ini_number(value, true);
        else if (strcasecmp(key, "IRQ") == 0)
            record->io.irq = ini_number(value, false);
        else if (strcasecmp(key, "DMA_8_BIT") == 0)
            record->io.dma_8_bit = ini_number(value, false);
        else if (strcasecmp(key, "DMA_16_BIT") == 0)
            record->io.dma_16_bit = ini_number(value, false);
    }
    std::fclose(f);
    return 1;
}

int AIL_install_DIG_INI(HDIGDRIVER* driver)
{
    sound_kit& k = kit();
    if (driver)
        *driver = nullptr;
    ail_ini ini;
    const int result = install_from_ini("DIG.INI", driver_kind::digital, ini);
    if (result != AIL_INIT_SUCCESS)
        return result;
    {
        std::lock_guard<std::mutex> guard(k.lock);
        const int32_t rate = k.preferences[AIL_PREF_DIGITAL_RATE];
        // The preference counts only from 11025 to 48000 and while the output is closed. With a
        // preference of 8000, k.rate keeps what it had.
        if (!k.output_open && rate >= 11025 && rate <= 48000)
            k.rate = rate;
        k.dig = std::make_unique<ail_dig_driver>();
        k.dig->ini = ini;
    }
    kit_output_open();
    if (driver)
        *driver = k.dig.get();
    return AIL_INIT_SUCCESS;
}

int AIL_install_MDI_INI(HMDIDRIVER* driver)
{
    sound_kit& k = kit();
    if (driver)
        *driver = nullptr;
    ail_ini ini;
    const int result = install_from_ini("MDI.INI", driver_kind::midi, ini);
    if (result != AIL_INIT_SUCCESS)
        return result;
    {
        std::lock_guard<std::mutex> guard(k.lock);
        // The synthesizer must run at the output's rate before a driver record is made, so a
        // failed start leaves k.mdi as it was.
        if (!synth_start(k.rate))
            return AIL_INIT_FAILURE;
        k.mdi = std::make_unique<ail_mdi_driver>();
        k.mdi->ini = ini;
    }
    kit_output_open();
    if (driver)
        *driver = k.mdi.get();
    return AIL_INIT_SUCCESS;
}

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver)
{
    if (!driver)
        return nullptr;
    std::lock_guard<std::mutex> guard(kit().lock);
    // Hands out the first free voice, reset to its defaults so that nothing of its last user
    // remains. The result is null when the driver has no voice left.
    for (ail_sample& s : driver->samples) {
        if (!s.allocated) {
            s = ail_sample{};
            s.allocated = true;
            s.status = AIL_STATUS_DONE;
            return &s;
        }
    }
    return nullptr;
}

HSEQUENCE AIL_allocate_sequence_handle(HMDIDRIVER driver)
{
    if (!driver)
        return nullptr;
    std::lock_guard<std::mutex> guard(kit().lock);
    for (ail_sequence& q : driver->sequences) {
        if (!q.allocated) {
            // The slot's old song has to be closed before the assignment below overwrites its
            // pointer.
            synth_close(q.synth);
            q = ail_sequence{};
            q.allocated = true;
            q.status = AIL_STATUS_DONE;
            return &q;
        }
    }
    return nullptr;
}

HSAMPLE AIL_allocate_movie_sample_handle(HDIGDRIVER driver)
{
    std::lock_guard<std::mutex> guard(kit().lock);
    // A driver of an earlier start-up is gone: only the installed one serves.
    if (!driver || driver != kit().dig.get())
        return nullptr;
    // This voice lies outside the samples array, so the movie can have it even when every sample
    // handle is taken. It is single: a second request gets null until the first handle is
    // released.
    ail_sample& s = driver->movie_voice;
    if (s.allocated)
        return nullptr;
    s = ail_sample{};
    s.allocated = true;
    s.status = AIL_STATUS_DONE;
    return &s;
}

void AIL_release_sample_handle(HSAMPLE sample)
{
    if (!sample)
        return;
    // The reset runs under the lock because the audio callback reads the voice. It also clears the
    // allocated flag, which is what makes the voice free again.
    std::lock_guard<std::mutex> guard(kit().lock);
    *sample = ail_sample{};
}

void AIL_release_sequence_handle(HSEQUENCE sequence)
{
    if (!sequence)
        return;
    std::lock_guard<std::mutex> guard(kit().lock);
    // Closing comes first, as the reset below drops the song's pointer.
    synth_close(sequence->synth);
    *sequence = ail_sequence{};
}

void AIL_set_digital_master_volume(HDIGDRIVER driver, int32_t volume)
{
    if (!driver)
        return;
    std::lock_guard<std::mutex> guard(kit().lock);
    // A volume outside the range is pulled to its nearer end: 200 is stored as 127 and -5 as 0.
    driver->master_volume = std::clamp(volume, 0, 127);
}

void AIL_set_XMIDI_master_volume(HMDIDRIVER driver, int32_t volume)
{
    if (!driver)
        return;
    std::lock_guard<std::mutex> guard(kit().lock);
    driver->master_volume = std::clamp(volume, 0, 127);
}
