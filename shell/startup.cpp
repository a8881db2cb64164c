// Start-up and shut-down of the game, the command line, and the two
// routines the normal exit calls.
#include "shell/zz_pending.h"
#include "shell/startup.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/memory.h"
#include "core/resource.h"
#include "core/version.h"
#include "graphics/video/vidsys.h"
#include "platform/common/keyboard.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "shell/audio.h"
#include "shell/cheats.h"
#include "shell/level.h"
#include "shell/movie.h"
#include "shell/shell_hooks.h"
#include "shell/shell_run.h"
#include "shell/state_machine.h"
#include "shell/world_list.h"

int cheat_god = 0;
int cheat_tough = 0;
int cheat_speed = 0;
int cheat_ice = 0;
int cheat_bionic = 0;
int record_requested = 0;
int playback_requested = 0;
int playback_from_command_line = 0;
char record_file_name[RECORD_FILE_NAME_SIZE] = "";
int texture_memory_kb = 0;

namespace {

constexpr const char* INTRO_MOVIE = "drelix.flm";

// Copies a name into a fixed field; a name that does not fit is refused
// (logged, the field unchanged). Returns whether it was copied.
bool copy_bounded(char* field, size_t size, const char* name, const char* what)
{
    if (std::strlen(name) >= size) {
        std::printf("%s too long, ignored: %s\n", what, name);
        return false;
    }
    std::strcpy(field, name);
    return true;
}

struct cheat_word {
    const char* word;
    int* flag;
};

const cheat_word cheat_words[] = {
    {"god", &cheat_god},     {"tough", &cheat_tough},   {"speed", &cheat_speed},
    {"ice", &cheat_ice},     {"bionic", &cheat_bionic},
};

// The six characters after the switch letter ("cheat_") are skipped unread.
constexpr size_t CHEAT_PREFIX = 6;

void parse_cheat(const char* text)
{
    if (std::strlen(text) <= CHEAT_PREFIX)
        return;
    const char* word = text + CHEAT_PREFIX;
    for (const cheat_word& cheat : cheat_words)
        if (strcasecmp(word, cheat.word) == 0)
            *cheat.flag = 1;
}

} // namespace

void parse_switch(const char* text)
{
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'C':
        parse_cheat(text);
        break;
    case 'M':
        texture_memory_kb = std::atoi(text + 1);
        break;
    case 'P':
        if (copy_bounded(record_file_name, sizeof record_file_name, text + 1, "playback file")) {
            playback_requested = 1;
            playback_from_command_line = 1;
        }
        break;
    case 'R':
        if (copy_bounded(record_file_name, sizeof record_file_name, text + 1, "record file"))
            record_requested = 1;
        break;
    case 'S':
        sound_enabled = !sound_enabled;
        break;
    default:
        break;
    }
}

int parse_command_line(start_record* rec, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' && arg[0] != '/')
            continue;
        if (std::toupper(static_cast<unsigned char>(arg[1])) == 'W') {
            const char* name = arg + 2;
            if (name[0] != '-' && copy_bounded(rec->archive, sizeof rec->archive, name, "world archive"))
                loose_file_mode = 0;
        } else if (arg[1]) {
            parse_switch(arg + 1);
        }
    }
    int named = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' || arg[0] == '/')
            continue;
        if (copy_bounded(rec->level, sizeof rec->level, arg, "level name"))
            named = 1;
    }
    // A level named without its world archive is looked for in the
    // archive of the same base name.
    if (named && !rec->archive[0] && std::strlen(rec->level) + 4 < sizeof rec->archive)
        std::snprintf(rec->archive, sizeof rec->archive, "%s.wpr", rec->level);
    return named;
}

int vurda_init(int argc, char** argv)
{
    shell_hooks_install();
    std::printf("%s\n", vurda_banner);
    std::printf("max malloc()able is %f megs\n", mem_largest_block_mb());
    search_path_default();
    read_config_file();
    search_path_set();
    timer_init();
    InitKeyboard();

    start_record rec{};
    const int level_named = parse_command_line(&rec, argc, argv);
    vidsys_set_graphics(0, 0);
    if (!loose_file_mode)
        main_archive = wpr_open("main.wpr");
    world_list_load();
    if (!level_named) {
        audio_init();
        cutscene_play(INTRO_MOVIE);
        shell_run(&rec, 0);
        vidman_clear_screen(1, 1);
        sounds_stop_all();
        timer_wait(0.1f);
        sounds_free_all();
        audio_shutdown();
    } else {
        shell_mode = 0;
    }
    start_record_store(&rec, 1);
    game_state = GAME_STATE_START_LEVEL;
    return 1;
}

void vurda_deinit()
{
    std::printf("vurda_deinit\n");
    std::fflush(stdout);
    std::fflush(stderr);
    audio_shutdown();
    vidman_shutdown();
    DeinitKeyboard();
}

int wait_for_key(int steps)
{
    for (int i = 0; i < steps; ++i) {
        UpdateKeyboard();
        timer_wait(0.1f);
        const int esc = KeyWasHit(KEY_ESC, 0);
        const int space = KeyWasHit(KEY_SPACE, 0);
        if (esc || space)
            return 1;
    }
    return 0;
}
