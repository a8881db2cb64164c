// Starting and ending the audio manager over the sound kit, the master
// volumes and the menus' sounds.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/exit.h"
#include "core/oat.h"
#include "core/resource.h"
#include "kits/movie/smack.h"
#include "kits/sound/ail.h"
#include "platform/common/audio_devices.h"
#include "shell/audio_state.h"
#include "world/sound/sound_def.h"

namespace {

int master_volume(int setting) { return static_cast<int>(setting * 0.1f * 127); }

// The last element of the search path, one trailing ';' removed from the
// path itself first; "." for an empty path.
std::string driver_directory()
{
    const std::size_t length = std::strlen(resource_state.search_path);
    if (length > 0 && resource_state.search_path[length - 1] == ';')
        resource_state.search_path[length - 1] = 0;
    if (!resource_state.search_path[0])
        return ".";
    const char* last = std::strrchr(resource_state.search_path, ';');
    return last ? last + 1 : resource_state.search_path;
}

// Sample handles on the open digital driver, movies' sound through it,
// and an empty sound table.
void start_digital()
{
    audio_manager& audio = audio_manager_get();
    audio_kit& kit = audio_kit_get();
    for (int i = 0; i < SAMPLE_CHANNELS; ++i) {
        kit.samples[i] = AIL_allocate_sample_handle(kit.dig);
        if (!kit.samples[i])
            graceful_exit("sample hand");
        audio.sample_slots[i] = nullptr;
    }
    // Movies play through the same driver.
    SmackSoundUseMSS(kit.dig);
    sound_table_clear();
}

// Registers MENU.OAT's CURSOR_SOUND and BUZZ_SOUND as the menu sounds.
void register_menu_sounds()
{
    audio_manager& audio = audio_manager_get();
    oat_scope menu;
    oat_init(&menu);
    const oat_scope_freed freed(&menu);
    oat_load(&menu, "MENU");
    audio.menu_cursor_sound = sound_from_record(&menu, "CURSOR_SOUND", SOUND_NON_POSITIONAL | SOUND_OVERRIDE);
    audio.menu_buzz_sound = sound_from_record(&menu, "BUZZ_SOUND", SOUND_NON_POSITIONAL | SOUND_OVERRIDE);
}

// The DOS program: the drivers named by MDI.INI and DIG.INI of the
// driver folder.
void install_from_settings_files()
{
    audio_manager& audio = audio_manager_get();
    audio_kit& kit = audio_kit_get();
    const std::string directory = driver_directory();
    AIL_set_driver_directory(directory.c_str());

    const int midi = AIL_install_MDI_INI(&kit.mdi);
    audio.music_on = midi != AIL_NO_INI_FILE && midi != AIL_INIT_FAILURE;
    // Without a MIDI driver (the setup's "No MIDI music" removes MDI.INI)
    // the game has no music; the effects and the movies' sound play on.
    if (!audio.music_on) {
        std::printf("Midi init failure\n");
    } else {
        AIL_set_preference(AIL_PREF_MIDI_SYNTH, 1);
        AIL_set_preference(AIL_PREF_DIGITAL_RATE, 22050);
        AIL_set_preference(AIL_PREF_MIDI_SHARES_MIXER, 1);
        kit.sequence = AIL_allocate_sequence_handle(kit.mdi);
        if (!kit.sequence)
            graceful_exit("seq hand");
    }
    audio.sequence_slot = nullptr;

    const int digital = AIL_install_DIG_INI(&kit.dig);
    if (digital == AIL_NO_INI_FILE || digital == AIL_INIT_FAILURE) {
        std::printf("Sound init failure\n");
        audio.digital_on = 0;
        audio.sound_enabled = 0;
    } else {
        audio.digital_on = 1;
        start_digital();
    }
}

// The Windows program: MIDI through the mapper, else device 0; then the
// foreground back; digital output at 22,050 Hz, 16-bit stereo. No
// preferences and no failure messages.
void open_windows_devices()
{
    audio_manager& audio = audio_manager_get();
    audio_kit& kit = audio_kit_get();
    audio.music_on = AIL_midiOutOpen(&kit.mdi, nullptr, AIL_MIDI_MAPPER) == AIL_DEVICE_OPENED ||
                     AIL_midiOutOpen(&kit.mdi, nullptr, 0) == AIL_DEVICE_OPENED;
    if (!audio.music_on)
        audio.sound_enabled = 0;
    reaquire();
    if (audio.music_on) {
        kit.sequence = AIL_allocate_sequence_handle(kit.mdi);
        if (!kit.sequence)
            graceful_exit("seq hand");
    }
    audio.sequence_slot = nullptr;

    const ail_pcm_format format{AIL_WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    if (AIL_waveOutOpen(&kit.dig, nullptr, 0, &format) != AIL_DEVICE_OPENED) {
        audio.sound_enabled = 0;
        audio.digital_on = 0;
        return;
    }
    audio.digital_on = 1;
    start_digital();
}

}  // namespace

void audio_init()
{
    audio_manager& audio = audio_manager_get();
    if (audio.audio_started) {
        std::printf("AUDIO INIT ALREAD INITTED!\n");
        return;
    }
    AIL_startup();
    if (!audio.sound_enabled) {
        audio.audio_started = 1;
        return;
    }
    if (platform_audio_driver_source() == audio_driver_source::windows_devices)
        open_windows_devices();
    else
        install_from_settings_files();
    audio.current_music = audio.next_music = -1;
    audio.sounds_blocked = 0;
    if (audio.sound_enabled) {
        if (audio.music_on)
            AIL_set_XMIDI_master_volume(audio_kit_get().mdi, master_volume(audio.music_setting));
        if (audio.digital_on)
            AIL_set_digital_master_volume(audio_kit_get().dig, master_volume(audio.sound_setting));
    }
    audio.audio_started = 1;
    register_menu_sounds();
}

audio_kit& audio_kit_get()
{
    static audio_kit kit;
    return kit;
}

void audio_shutdown()
{
    AIL_shutdown();
    audio_kit_get() = audio_kit{};
    sound_channels_forget();
}

void* audio_digital_driver()
{
    const audio_manager& audio = audio_manager_get();
    return audio_sound_on() && audio.digital_on ? audio_kit_get().dig : nullptr;
}

void audio_set_music_volume(int setting)
{
    audio_manager& audio = audio_manager_get();
    audio.music_setting = setting;
    if (audio.sound_enabled && audio.music_on)
        AIL_set_XMIDI_master_volume(audio_kit_get().mdi, master_volume(setting));
}

void audio_set_sound_volume(int setting)
{
    audio_manager& audio = audio_manager_get();
    audio.sound_setting = setting;
    if (audio.sound_enabled && audio.digital_on)
        AIL_set_digital_master_volume(audio_kit_get().dig, master_volume(setting));
}
