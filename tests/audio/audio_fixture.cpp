/*
 * Sets up and clears the sound world the audio tests run in. Driver images, settings, waves, tunes
 * and the menu file are written first, because starting the audio manager reads from them. A test
 * then registers sounds, steps time frame by frame, and reads volume and pan back through the
 * handle in the manager's sound table.
 */
#include "tests/audio/audio_fixture.h"

#include <fstream>
#include <vector>

#include "world/game_hooks.h"
#include "core/resource.h"
#include "kits/sound/ail.h"
#include "kits/sound/output.h"
#include "tools/writers/sound_writers.h"
#include "world/camera.h"
#include "world/events/event_queue.h"
#include "world/world.h"

void audio_test::write(const std::string& name, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(name, std::ios::binary) << bytes;
}

void audio_test::SetUp()
{
    world_deps_reset();
    audio_install_hooks();
    write("HOSTWAVE.DIG", driver_image_bytes(false, "Host digital audio", {}));
    write("HOSTSYN.MDI", driver_image_bytes(true, "Host wavetable synthesizer", {}));
    write("DIG.INI", driver_ini_text("Host digital audio", "HOSTWAVE.DIG", {}));
    write("MDI.INI", driver_ini_text("Host wavetable synthesizer", "HOSTSYN.MDI", {}));
    // Two seconds of a steady value, a short click, two tunes.
    write("HUM.WAV", wav_bytes(22050, 16, 1, std::vector<int16_t>(44100, 8000)));
    write("CLICK.WAV", wav_bytes(22050, 8, 1, std::vector<int16_t>(100, 12800)));
    xmidi_song tune;
    tune.channels = {{0, 0, 127, 64}};
    tune.notes = {{0, 60, 0, 60, 100}, {60, 60, 0, 64, 100}};
    write("TUNE1.XMI", xmidi_bytes(tune));
    tune.notes[1].key = 67;
    write("TUNE2.XMI", xmidi_bytes(tune));
    write("MENU.OAT", "CURSOR_SOUND {\r\n  SOUND CLICK.WAV\r\n}\r\nBUZZ_SOUND {\r\n  SOUND HUM.WAV\r\n  "
                      "SOUND_VOLUME 0.5\r\n}\r\n");

    resource_state.loose_file_mode = 1;
    search_path_default();
    sound_kit_bind_host(nullptr);
    audio_manager_reset();
    player_.phys.position = {0, 0, 0};
    player_.phys.orient = nullptr;
    // Points into the fixture itself, so TearDown must clear it before the fixture is destroyed.
    world.current_player = reinterpret_cast<player_object*>(&player_);
    world.camera_room = nullptr;
    events_clear();
    audio_set_music_volume(10);
    audio_set_sound_volume(10);
    audio_init();
    ASSERT_EQ(audio.audio_started, 1);
}

void audio_test::TearDown()
{
    sounds_stop_all();
    sounds_free_all();
    audio_shutdown();
    events_clear();
    world.current_player = nullptr;
    world.camera_room = nullptr;
    resource_state.loose_file_mode = 0;
}

int audio_test::add(const char* file, vec3 at, int flags, float falloff, float min_volume)
{
    return sound_register(file, &at, flags, 1.0f, min_volume, falloff);
}

void audio_test::frame(float dt)
{
    // Two values per stereo frame plus a spare pair: 0.05 s gives 1102 * 2 + 2 = 2206 values, so
    // 1103 frames are mixed. Mixing runs before the events, so a delayed start that fires here is
    // heard from the next call on.
    std::vector<int16_t> out(static_cast<std::size_t>(dt * 22050) * 2 + 2);
    sound_kit_mix(out.data(), static_cast<int>(out.size() / 2));
    events_advance(dt);
    audio_update(dt);
}

int audio_test::kit_volume(int index)
{
    // The index must name an entry that holds a sample, not a tune, since the handle is cast
    // unchecked.
    return AIL_sample_volume(static_cast<HSAMPLE>(audio_manager_get().sound_table[index].handle));
}

int audio_test::kit_pan(int index)
{
    return AIL_sample_pan(static_cast<HSAMPLE>(audio_manager_get().sound_table[index].handle));
}
