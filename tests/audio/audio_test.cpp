// The audio manager: the sound table, distance volume and pan, range and
// minimum volume, the eight sample channels, fades, delayed starts,
// music by room, the menu sounds and sound lists.
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/oat.h"
#include "core/resource.h"
#include "kits/sound/ail.h"
#include "shell/audio_debug.h"
#include "tests/audio/audio_fixture.h"
#include "tests/support/fake_platform/fake_platform.h"
#include "tools/writers/sound_writers.h"
#include "world/camera.h"
#include "world/events/event_queue.h"
#include "world/game_hooks.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

constexpr int LOUD = SOUND_NON_POSITIONAL;

int queued_starts()
{
    int n = 0;
    for (const queued_event& e : world.event_queue)
        n += e.type == EVENT_START_SOUND;
    return n;
}

}  // namespace

TEST_F(audio_test, register_and_unregister)
{
    // The menu's two sounds came first.
    EXPECT_EQ(audio.menu_cursor_sound, 0);
    EXPECT_EQ(audio.menu_buzz_sound, 1);
    EXPECT_EQ(audio.sound_table[0].flags, SOUND_NON_POSITIONAL | SOUND_OVERRIDE);
    EXPECT_FLOAT_EQ(audio.sound_table[1].full_volume, 0.5f);

    const int a = add("HUM.WAV", {1, 2, 3}, 0, 4.0f);
    const int b = add("HUM.WAV", {0, 0, 0}, 0);
    const int tune = add("TUNE1.XMI", {0, 0, 0}, LOUD);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(audio.sound_table[a].data, audio.sound_table[b].data);  // one copy of the file
    EXPECT_EQ(audio.sound_table[1].data, audio.sound_table[a].data);  // the menu's buzz too
    EXPECT_FLOAT_EQ(audio.sound_table[a].falloff_sq, 16.0f);
    EXPECT_EQ(audio.sound_table[a].last_kit_volume, -1);
    EXPECT_EQ(audio.sound_table[tune].is_sequence, 1);
    EXPECT_EQ(audio.sound_table[a].is_sequence, 0);

    sound_unregister(a);
    EXPECT_EQ(audio.sound_table[a].play_state, SOUND_FREE);
    EXPECT_NE(audio.sound_table[b].data, nullptr);
    sound_unregister(a);  // already free: nothing
    sound_unregister(-1);
    // The freed entry is taken again.
    EXPECT_EQ(add("CLICK.WAV", {0, 0, 0}, 0), a);

    EXPECT_FATAL(add("NONE.WAV", {0, 0, 0}, 0), "File 'NONE.WAV' not found\n");
}

TEST_F(audio_test, four_hundred_sounds_in_use_at_once)
{
    int last = -1;
    for (int i = 2; i < MAX_SOUNDS; ++i)
        last = add("CLICK.WAV", {0, 0, 0}, 0);
    EXPECT_EQ(last, MAX_SOUNDS - 1);
    EXPECT_FATAL(add("CLICK.WAV", {0, 0, 0}, 0), "increase MAX_SOUNDS");
    sound_unregister(7);
    EXPECT_EQ(add("CLICK.WAV", {0, 0, 0}, 0), 7);
}

TEST_F(audio_test, sound_off_or_no_driver_registers_nothing)
{
    EXPECT_GE(add("HUM.WAV", {0, 0, 0}, LOUD), 0);
    audio.sound_enabled = 0;
    EXPECT_EQ(add("HUM.WAV", {0, 0, 0}, LOUD), -1);
    audio.sound_enabled = 1;
}

// A missing MDI.INI (the setup's "No MIDI music"), or one that names no
// driver the kit has, leaves the game without music only: the samples,
// the menus' sounds and the movies' sound (the digital driver) play on.
TEST_F(audio_test, no_midi_driver_means_no_music)
{
    struct no_midi_case {
        const char* name;
        std::string mdi_ini;  // empty: no file
    };
    const no_midi_case cases[] = {
        {"no MDI.INI", ""},
        {"MDI.INI names no driver", driver_ini_text("Nothing", "NOSUCH.MDI", {})},
    };
    for (const no_midi_case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds_stop_all();
        sounds_free_all();
        audio_shutdown();
        std::remove("MDI.INI");
        if (!c.mdi_ini.empty())
            write("MDI.INI", c.mdi_ini);
        testing::internal::CaptureStdout();
        audio_init();
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Midi init failure\n"), std::string::npos);
        EXPECT_EQ(audio.sound_enabled, 1);
        EXPECT_EQ(audio.music_on, 0);
        EXPECT_NE(audio_digital_driver(), nullptr);
        EXPECT_GE(audio.menu_cursor_sound, 0);
        EXPECT_EQ(add("TUNE1.XMI", {0, 0, 0}, LOUD), -1);
        const int hum = add("HUM.WAV", {0, 0, 0}, LOUD);
        ASSERT_GE(hum, 0);
        sound_play(hum);
        frame(0.05f);
        const auto sample = static_cast<HSAMPLE>(audio.sound_table[hum].handle);
        EXPECT_EQ(AIL_sample_status(sample), AIL_STATUS_PLAYING);
        // Pausing and resuming pass over the missing sequence.
        sounds_pause_all();
        EXPECT_EQ(AIL_sample_status(sample), AIL_STATUS_STOPPED);
        sounds_resume_all();
        EXPECT_EQ(AIL_sample_status(sample), AIL_STATUS_PLAYING);
    }
}

// The Windows program opens the system's devices instead of reading the
// settings files, and asks for the foreground back once, between the
// MIDI and the digital device.
TEST_F(audio_test, windows_program_opens_devices_without_settings_files)
{
    audio_shutdown();
    std::remove("MDI.INI");
    std::remove("DIG.INI");
    audio_devices_stand_in_state = {audio_driver_source::windows_devices, 0};
    audio_init();
    audio_devices_stand_in_state.source = audio_driver_source::settings_files;
    EXPECT_EQ(audio_devices_stand_in_state.reaquire_calls, 1);
    EXPECT_EQ(audio.sound_enabled, 1);
    const int tune = add("TUNE1.XMI", {0, 0, 0}, LOUD);
    const int hum = add("HUM.WAV", {0, 0, 0}, LOUD);
    ASSERT_GE(tune, 0);
    ASSERT_GE(hum, 0);
    sound_play(hum);
    frame(0.05f);
    EXPECT_EQ(AIL_sample_status(static_cast<HSAMPLE>(audio.sound_table[hum].handle)), AIL_STATUS_PLAYING);
}

TEST_F(audio_test, distance_volume_and_pan)
{
    struct row {
        vec3 at;
        float falloff;
        int volume;
        int pan;
    };
    // Volume 127 × (1 - d²/R²); pan from the sideways component, scaled
    // down within 3 units.
    const row rows[] = {
        {{0, 0, 0}, 10, 127, 64}, {{1.5f, 0, 0}, 10, 124, 95}, {{-1.5f, 0, 0}, 10, 124, 32},
        {{5, 0, 0}, 10, 95, 127}, {{0, 0, -5}, 10, 95, 64},    {{-10, 0, 0}, 20, 95, 1},
        {{3, 0, 4}, 10, 95, 101},
    };
    for (const row& r : rows) {
        const int s = add("HUM.WAV", r.at, SOUND_SET_AT_START, r.falloff);
        sound_play(s);
        ASSERT_EQ(audio.sound_table[s].play_state, SOUND_PLAYING);
        EXPECT_EQ(kit_volume(s), r.volume) << r.at.x << " " << r.at.z;
        EXPECT_EQ(kit_pan(s), r.pan) << r.at.x << " " << r.at.z;
        sound_stop(s);
        sound_unregister(s);
    }
    // Moving the sound (or the player) moves its volume at the next update.
    const int s = add("HUM.WAV", {0, 0, 0}, 0, 10);
    sound_play(s);
    EXPECT_EQ(kit_volume(s), 0);  // positional sounds start silent
    const vec3 left_of_player = {-5, 0, 0};
    sound_set_position(s, &left_of_player);
    frame(0.05f);
    EXPECT_EQ(kit_volume(s), 95);
    EXPECT_EQ(kit_pan(s), 1);
}

TEST_F(audio_test, range_and_minimum_volume)
{
    const int far = add("HUM.WAV", {20, 0, 0}, SOUND_SET_AT_START, 10);
    sound_play(far);
    EXPECT_EQ(audio.sound_table[far].play_state, SOUND_IDLE);
    EXPECT_FALSE(sound_is_playing(far));

    const int kept = add("HUM.WAV", {20, 0, 0}, SOUND_SET_AT_START, 10, 0.25f);
    sound_play(kept);
    EXPECT_TRUE(sound_is_playing(kept));
    frame(0.05f);
    EXPECT_EQ(kit_volume(kept), 31);  // 0.25 × 127

    // A playing sound that the player leaves behind fades out (no fade
    // rate: stops at once).
    const int near = add("HUM.WAV", {1, 0, 0}, SOUND_SET_AT_START, 10);
    sound_play(near);
    EXPECT_TRUE(sound_is_playing(near));
    player_.phys.position = {50, 0, 0};
    frame(0.05f);
    EXPECT_FALSE(sound_is_playing(near));
    EXPECT_TRUE(sound_is_playing(kept));
}

TEST_F(audio_test, the_ninth_sample_is_dropped)
{
    int s[9];
    for (int& index : s) {
        index = add("HUM.WAV", {0, 0, 0}, LOUD);
        sound_play(index);
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(sound_is_playing(s[i])) << i;
    EXPECT_FALSE(sound_is_playing(s[8]));
    EXPECT_EQ(audio.sound_table[s[8]].play_state, SOUND_IDLE);
    // A channel that comes free takes the next one.
    sound_stop(s[3]);
    sound_play(s[8]);
    EXPECT_TRUE(sound_is_playing(s[8]));
}

TEST_F(audio_test, fades_run_on_the_frame_clock)
{
    sound_slot desc{};
    std::strcpy(desc.file_name, "HUM.WAV");
    desc.flags = LOUD | SOUND_LOOP;
    desc.volume = desc.full_volume = 1.0f;
    desc.fade_in_rate = 2.0f;
    desc.fade_out_rate = 0.5f;
    desc.falloff_sq = 10;
    desc.frequency = 1.0f;
    const int s = sound_register_desc(&desc);
    sound_play(s);
    EXPECT_EQ(audio.sound_table[s].fade_state, SOUND_FADE_IN);
    EXPECT_EQ(audio.sound_table[s].volume, 0.0f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(audio.sound_table[s].volume, 0.5f);
    EXPECT_EQ(kit_volume(s), 63);
    frame(0.25f);
    EXPECT_EQ(audio.sound_table[s].fade_state, SOUND_FADE_STEADY);
    EXPECT_EQ(kit_volume(s), 127);

    // Fade-out 0.5 a second: from full volume to silence in two seconds.
    sound_stop(s);
    EXPECT_EQ(audio.sound_table[s].fade_state, SOUND_FADE_OUT);
    for (int i = 0; i < 19; ++i)
        frame(0.1f);
    EXPECT_TRUE(sound_is_playing(s));
    EXPECT_NEAR(audio.sound_table[s].volume, 0.05f, 1e-4f);
    EXPECT_EQ(kit_volume(s), 6);
    frame(0.1f);
    frame(0.1f);
    EXPECT_FALSE(sound_is_playing(s));
    EXPECT_EQ(audio.sound_table[s].volume, 1.0f);
}

TEST_F(audio_test, delayed_starts_and_their_cancellation)
{
    const int soon = add("HUM.WAV", {0, 0, 0}, LOUD);
    sound_play_delayed(soon, 0.009f);
    EXPECT_TRUE(sound_is_playing(soon));

    const int later = add("HUM.WAV", {0, 0, 0}, LOUD);
    sound_play_delayed(later, 0.01f);
    EXPECT_EQ(audio.sound_table[later].play_state, SOUND_WAITING);
    EXPECT_EQ(queued_starts(), 1);
    EXPECT_FALSE(sound_is_playing(later));
    events_advance(0.005f);
    EXPECT_FALSE(sound_is_playing(later));
    events_advance(0.006f);
    EXPECT_TRUE(sound_is_playing(later));
    EXPECT_EQ(queued_starts(), 0);

    const int cancelled = add("HUM.WAV", {0, 0, 0}, LOUD);
    sound_play_delayed(cancelled, 0.5f);
    sound_stop(cancelled);
    EXPECT_EQ(queued_starts(), 0);
    EXPECT_EQ(audio.sound_table[cancelled].play_state, SOUND_IDLE);
    events_advance(1.0f);
    EXPECT_FALSE(sound_is_playing(cancelled));

    // A trigger plays once per registration.
    const int trigger = add("CLICK.WAV", {0, 0, 0}, LOUD | SOUND_TRIGGER);
    sound_play(trigger);
    EXPECT_TRUE(sound_is_playing(trigger));
    sound_stop(trigger);
    sound_play(trigger);
    EXPECT_FALSE(sound_is_playing(trigger));

    // Nothing starts while sounds are blocked.
    audio.sounds_blocked = 1;
    sound_play(soon);
    sound_play_delayed(later, 1.0f);
    EXPECT_EQ(queued_starts(), 0);
    audio.sounds_blocked = 0;
}

TEST_F(audio_test, music_follows_the_camera_room)
{
    const auto room_music = [this](const char* file) {
        const int s = add(file, {0, 0, 0}, SOUND_LOOP | SOUND_NON_POSITIONAL | SOUND_NO_RESTART);
        audio.sound_table[s].start_delay = 2.5f;
        audio.sound_table[s].fade_in_rate = audio.sound_table[s].fade_out_rate = 2.0f;
        return s;
    };
    room hall{}, cave{}, quiet{};
    hall.sound = room_music("TUNE1.XMI");
    cave.sound = room_music("TUNE2.XMI");
    quiet.sound = -2;

    world.camera_room = &hall;
    frame(0.1f);
    EXPECT_EQ(audio.current_music, hall.sound);
    EXPECT_EQ(audio.sound_table[hall.sound].play_state, SOUND_WAITING);
    for (int i = 0; i < 26; ++i)
        frame(0.1f);
    EXPECT_TRUE(sound_is_playing(hall.sound));

    // Into the cave: the hall's piece fades out, the cave's follows after
    // its start delay.
    world.camera_room = &cave;
    frame(0.1f);
    EXPECT_EQ(audio.sound_table[hall.sound].fade_state, SOUND_FADE_OUT);
    EXPECT_EQ(audio.current_music, cave.sound);
    for (int i = 0; i < 10; ++i)
        frame(0.1f);
    EXPECT_FALSE(sound_is_playing(hall.sound));
    for (int i = 0; i < 16; ++i)
        frame(0.1f);
    EXPECT_TRUE(sound_is_playing(cave.sound));

    // A silent room lets the music go and asks for none.
    world.camera_room = &quiet;
    for (int i = 0; i < 10; ++i)
        frame(0.1f);
    EXPECT_FALSE(sound_is_playing(cave.sound));
    EXPECT_EQ(audio.current_music, -1);
    EXPECT_EQ(audio.next_music, -1);
}

TEST_F(audio_test, without_a_player_only_sounds_that_need_no_listener_move_on)
{
    world.current_player = nullptr;
    sound_slot desc{};
    std::strcpy(desc.file_name, "TUNE1.XMI");
    desc.flags = LOUD | SOUND_LOOP;
    desc.volume = desc.full_volume = 1.0f;
    desc.fade_in_rate = 2.0f;
    desc.frequency = 1.0f;
    const int music = sound_register_desc(&desc);
    const int drip = add("HUM.WAV", {1, 0, 0}, SOUND_LOOP, 10);
    sound_play(music);
    sound_play(drip);
    frame(0.25f);
    EXPECT_FLOAT_EQ(audio.sound_table[music].volume, 0.5f);
    EXPECT_EQ(kit_volume(drip), 0);  // waits for a listener
    world.current_player = reinterpret_cast<player_object*>(&player_);
    frame(0.25f);
    EXPECT_EQ(audio.sound_table[music].fade_state, SOUND_FADE_STEADY);
    EXPECT_EQ(kit_volume(drip), 125);
}

TEST_F(audio_test, stop_pause_and_resume_everything)
{
    const int hum = add("HUM.WAV", {0, 0, 0}, LOUD | SOUND_LOOP);
    const int tune = add("TUNE1.XMI", {0, 0, 0}, LOUD | SOUND_LOOP);
    sound_play(hum);
    sound_play(tune);
    sounds_pause_all();
    EXPECT_FALSE(sound_is_playing(hum));
    EXPECT_FALSE(sound_is_playing(tune));
    sounds_resume_all();
    EXPECT_TRUE(sound_is_playing(hum));
    EXPECT_TRUE(sound_is_playing(tune));
    sounds_stop_all();
    EXPECT_FALSE(sound_is_playing(hum));
    EXPECT_FALSE(sound_is_playing(tune));
    EXPECT_EQ(audio.sound_table[hum].play_state, SOUND_IDLE);
    sounds_free_all();
    EXPECT_EQ(audio.sound_table[hum].data, nullptr);
    EXPECT_EQ(audio.sound_table[tune].data, nullptr);
}

TEST_F(audio_test, sound_lists_from_attributes)
{
    write("NOISY.OAT", "SOUND CLICK.WAV\r\nSOUNDS {\r\n  ? {\r\n    SOUND HUM.WAV\r\n  }\r\n"
                       "  ? {\r\n    SOUND NULL\r\n  }\r\n}\r\n");
    oat_scope scope;
    oat_init(&scope);
    oat_load(&scope, "NOISY");
    sound_list list;
    sound_list_parse(&list, &scope, "SOUND", "SOUNDS", LOUD);
    ASSERT_EQ(list.count, 3);
    EXPECT_STREQ(audio.sound_table[list.indices[0]].file_name, "CLICK.WAV");
    // The list runs newest first, as the attribute reader keeps it.
    EXPECT_EQ(list.indices[1], -1);
    EXPECT_STREQ(audio.sound_table[list.indices[2]].file_name, "HUM.WAV");
    const vec3 moved = {1, 2, 3};
    sound_list_set_position(&list, &moved);
    EXPECT_EQ(audio.sound_table[list.indices[0]].position.y, 2.0f);
    sound_play(list.indices[0]);
    sound_list_stop(&list);
    EXPECT_FALSE(sound_is_playing(list.indices[0]));

    sound_list empty;
    sound_list_parse(&empty, &scope, "NONE", "NONES", LOUD);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.indices, nullptr);
    mem_free(list.indices);
    oat_free(&scope);
}

TEST_F(audio_test, the_table_plays_through_the_kit_and_the_archives_register_in_it)
{
    EXPECT_TRUE(audio_sound_on());
    const int hum = sound_register("HUM.WAV", &vec3_zero, LOUD, 1.0f, 0.0f, 10.0f);
    ASSERT_GE(hum, 0);
    EXPECT_EQ(audio_slot_at(hum), &audio.sound_table[hum]);
    EXPECT_EQ(audio_slot_at(-1), nullptr);
    EXPECT_EQ(audio_slot_at(hum + 1), nullptr);  // not used yet
    sound_set_timing(hum, 0.5f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(audio.sound_table[hum].start_delay, 0.5f);
    EXPECT_FLOAT_EQ(audio.sound_table[hum].fade_out_rate, 4.0f);
    sound_play_delayed(hum, 0.0f);
    EXPECT_TRUE(sound_is_playing(hum));
    EXPECT_EQ(audio.sound_table[hum].play_state, SOUND_PLAYING);
    EXPECT_EQ(AIL_sample_status(static_cast<HSAMPLE>(audio.sound_table[hum].handle)), AIL_STATUS_PLAYING);

    // An animation's sound let go while it plays is freed by the next update.
    sound_release_when_done(hum);
    EXPECT_EQ(audio.sound_table[hum].play_state, SOUND_RELEASE_WHEN_DONE);
    frame(0.02f);
    EXPECT_EQ(audio.sound_table[hum].play_state, SOUND_FREE);
    EXPECT_FALSE(sound_is_playing(hum));

    // A music zone: the music that plays stops, the asked one follows.
    const int first = sound_register("TUNE1.XMI", &vec3_zero, LOUD | SOUND_LOOP, 1.0f, 0.0f, 10.0f);
    const int second = sound_register("TUNE2.XMI", &vec3_zero, LOUD | SOUND_LOOP, 1.0f, 0.0f, 10.0f);
    sound_music_request(first);
    frame(0.02f);
    EXPECT_EQ(audio.current_music, first);
    EXPECT_TRUE(sound_is_playing(first));
    sound_music_request(second);
    EXPECT_FALSE(sound_is_playing(first));
    frame(0.02f);
    EXPECT_EQ(audio.current_music, second);
    EXPECT_TRUE(sound_is_playing(second));

    // The music's entry freed: no music, and the entry stays free.
    sound_unregister(second);
    EXPECT_FALSE(sound_is_playing(second));
    EXPECT_EQ(audio.current_music, -1);
    frame(0.02f);
    EXPECT_EQ(audio.sound_table[second].play_state, SOUND_FREE);
}

// The debug display's lines: each sample handle's sound, or with the
// sequence switch the sequence handle's, then the table's use, the play
// states of its first 40 entries and the camera room.
TEST_F(audio_test, debug_overlay_lines)
{
    const int hum = add("HUM.WAV", {1, 2, 3}, LOUD | SOUND_LOOP);
    const int tune = add("TUNE1.XMI", {0, 0, 0}, LOUD);
    sound_play(hum);
    sound_play(tune);
    room hall{};
    std::strcpy(hall.name, "HALL");
    world.camera_room = &hall;

    debug_display = {1, 0};
    std::vector<std::string> lines = audio_debug_lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "HUM. 127 s1 p1 ss4 pr0 sp64 l0 t:0 ");
    EXPECT_EQ(lines[1].rfind("    1.00 2.00 3.00 (0x", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "ns:4");
    EXPECT_EQ(lines[3], "00110 00000 00000 00000");
    EXPECT_EQ(lines[4], "00000 00000 00000 00000");
    EXPECT_EQ(lines[5], "HALL");

    debug_display = {1, 1};
    lines = audio_debug_lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "TUNE1.XM v-1 st1 p1 ss4 ast1 s:-1");
    world.camera_room = nullptr;
    EXPECT_EQ(audio_debug_lines().back(), "");
    debug_display = {};
}
