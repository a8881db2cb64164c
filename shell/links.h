// Operations the shell calls that other work provides and that have not
// all landed yet: the audio manager and two resets of the world's object
// classes. Their owners install them at start-up (links_install below
// does it for what exists); an empty entry does nothing, and the two
// flags then live here.
#pragma once

struct shell_links_record {
    // The audio manager.
    void (*audio_init)();
    void (*audio_update)(float dt);
    void (*audio_shutdown)();
    void (*sounds_stop_all)();
    void (*sounds_pause_all)();
    void (*sounds_resume_all)();
    void (*sounds_free_all)();
    void (*audio_set_music_volume)(int setting);
    void (*audio_set_sound_volume)(int setting);
    // Its sound-on flag (the S switch toggles it) and its suppression flag.
    int* sound_enabled;
    int* sounds_blocked;
    // The world's flag zones and LIGHT objects, reset at every level start.
    void (*flag_zone_reset)();
    void (*lights_reset)();
};

extern shell_links_record shell_links;

// The calls, each skipped while its entry is empty.
void shell_audio_init();
void shell_audio_update(float dt);
void shell_audio_shutdown();
void shell_sounds_stop_all();
void shell_sounds_pause_all();
void shell_sounds_resume_all();
void shell_sounds_free_all();
void shell_audio_set_volumes(int music, int sound);
int& shell_sound_enabled();
int& shell_sounds_blocked();
void shell_flag_zone_reset();
void shell_lights_reset();
